// The "Module virtuel" window: the glass, the six line levels and the
// controller's state. It looks at the module at the screen's refresh rate
// and redraws only when the module has changed since the last look, never
// once per write.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

class QLabel;
class QTimer;

namespace vitrolux {

class LcdGlassView;
class LineLedsView;
class VirtualModule;

class VirtualModuleWindow : public QWidget {
    Q_OBJECT
public:
    enum class Field {
        Supply,
        Registers,
        Reset,
        PowerDown,
        InstructionSet,
        Addressing,
        Display,
        X,
        Y,
        Vop,
        TemperatureCoefficient,
        Bias,
        Bytes,
        Ignored,
        Count
    };

    VirtualModuleWindow(VirtualModule& module, int portNumber, QWidget* parent = nullptr);

    // Redraws if the module changed since the last look; the timer calls it.
    void poll();
    // The module is going away: stop looking at it.
    void detach();

    // How often the window has redrawn from the module.
    int refreshes() const { return refreshes_; }
    int pollIntervalMs() const;
    QString fieldText(Field field) const;
    const LcdGlassView& glass() const { return *glass_; }
    const LineLedsView& leds() const { return *leds_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();

    VirtualModule* module_;
    LcdGlassView* glass_;
    LineLedsView* leds_;
    std::array<QLabel*, static_cast<int>(Field::Count)> values_{};
    QTimer* timer_;
    std::uint64_t seen_ = 0;
    bool seenAny_ = false;
    int refreshes_ = 0;
};

}  // namespace vitrolux
