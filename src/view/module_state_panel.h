// The controller's state as the virtual module shows it: supply, reset,
// registers, address counter and byte counts, one labelled line each.
#pragma once

#include <QWidget>
#include <array>


namespace vitrolux {

class ReadoutLabel;

class VirtualModule;

class ModuleStatePanel : public QWidget {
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

    explicit ModuleStatePanel(QWidget* parent = nullptr);

    void showModule(const VirtualModule& module);
    QString fieldText(Field field) const;

private:
    std::array<ReadoutLabel*, static_cast<int>(Field::Count)> values_{};
};

}  // namespace vitrolux
