// Port choice, window activation and close, contrast, power-down, transfer.
#include <QCheckBox>

#include "app/form1.h"

namespace vitrolux {

void TForm1::FormActivate() {}
void TForm1::FormClose() {}
void TForm1::Sel_LPT1Click() { Sel_LPTClick(Sel_LPT1, 1); }
void TForm1::Sel_LPT2Click() { Sel_LPTClick(Sel_LPT2, 2); }
void TForm1::Sel_LPTClick(QCheckBox*, int) {}
void TForm1::ContrasteChanged() {}
void TForm1::Control_PowerDown() {}
void TForm1::Control_PowerUp() {}
void TForm1::Transfert_LCDClick() {}

}  // namespace vitrolux
