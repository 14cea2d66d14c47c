// The glass's setting and what the controller drives it with: a liquid
// preset or a free threshold, and beside it VLCD (shown clamped where Vop
// asks for more than the generator gives), the bias, the RMS voltages of
// an on and an off pixel, and the best Vop for this glass at this bias.
#pragma once

#include <QWidget>
#include <array>

class QComboBox;
class QDoubleSpinBox;


namespace vitrolux {

class ReadoutLabel;

struct Pcd8544Registers;

class GlassSettingsPanel : public QWidget {
    Q_OBJECT
public:
    enum class Readout { Vlcd, Bias, OnRms, OffRms, BestVop, Count };

    explicit GlassSettingsPanel(QWidget* parent = nullptr);

    // Selects the preset with this threshold, else the free value.
    void setThreshold(double vth);
    double threshold() const { return vth_; }

    // The registers that drive the glass, or null while they are unknown
    // (no supply, or no reset since it rose).
    void showRegisters(const Pcd8544Registers* registers);

    QString readoutText(Readout readout) const;
    QComboBox* presetBox() const { return presets_; }
    QDoubleSpinBox* thresholdBox() const { return threshold_; }

signals:
    void thresholdChanged(double vth);

private:
    void presetChosen(int index);
    void thresholdEdited(double vth);
    void refresh();

    QComboBox* presets_;
    QDoubleSpinBox* threshold_;
    std::array<ReadoutLabel*, static_cast<int>(Readout::Count)> readouts_{};
    double vth_;
    bool known_ = false;
    std::uint8_t vop_ = 0, bs_ = 0;
};

}  // namespace vitrolux
