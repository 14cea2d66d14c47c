// The named colours of the window and its controls.
#pragma once

#include <QColor>

namespace vitrolux::colors {

inline const QColor clBlack{0, 0, 0};
inline const QColor clSilver{192, 192, 192};
inline const QColor clYellow{255, 255, 0};
inline const QColor clRed{255, 0, 0};
inline const QColor clOlive{128, 128, 0};
inline const QColor clLime{0, 255, 0};
inline const QColor clBlue{0, 0, 255};
inline const QColor clWhite{255, 255, 255};
// System colours, fixed at the classic desktop values so the bench looks the
// same on every machine.
inline const QColor clBtnFace{240, 240, 240};
inline const QColor clActiveCaption{153, 180, 209};
inline const QColor clInfoBk{255, 255, 225};
inline const QColor clWindowText{0, 0, 0};
// An LED while its button is disabled.
inline const QColor clLedDisabled{0x96, 0x96, 0x96};

}  // namespace vitrolux::colors
