#include "view/module_state_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLocale>

#include "pcd8544/virtual_module.h"

namespace vitrolux {

namespace {

const char* const kFieldNames[] = {
    "Alimentation (VDD)",
    "Registres",
    "Reset (RES)",
    "Power-down (PD)",
    "Jeu d'instructions (H)",
    "Adressage (V)",
    "Affichage (D, E)",
    "X",
    "Y",
    "Vop",
    "Coefficient de température (TC)",
    "Biais (BS)",
    "Octets reçus",
    "Commandes ignorées",
};
static_assert(std::size(kFieldNames) == static_cast<std::size_t>(ModuleStatePanel::Field::Count));

QString yesNo(bool b) { return b ? QStringLiteral("oui") : QStringLiteral("non"); }

QString modeText(DisplayMode mode) {
    switch (mode) {
    case DisplayMode::Blank: return QStringLiteral("vide");
    case DisplayMode::Normal: return QStringLiteral("normal");
    case DisplayMode::AllOn: return QStringLiteral("tout allumé");
    case DisplayMode::Inverse: return QStringLiteral("inversé");
    }
    return {};
}

}  // namespace

ModuleStatePanel::ModuleStatePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ModuleState"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < static_cast<int>(Field::Count); ++i) {
        auto* name = new QLabel(QString::fromUtf8(kFieldNames[i]) + QStringLiteral(" :"), this);
        auto* value = new QLabel(this);
        // Wide enough for the longest value, so the panel keeps its size.
        value->setMinimumWidth(
            value->fontMetrics().horizontalAdvance(QStringLiteral("indéfinis (pas de reset)")));
        grid->addWidget(name, i, 0, Qt::AlignRight);
        grid->addWidget(value, i, 1, Qt::AlignLeft);
        values_[i] = value;
    }
    grid->setRowStretch(static_cast<int>(Field::Count), 1);
}

QString ModuleStatePanel::fieldText(Field field) const {
    return values_[static_cast<int>(field)]->text();
}

void ModuleStatePanel::showModule(const VirtualModule& m) {
    const Pcd8544Registers& r = m.registers();
    const bool known = m.supplied() && m.defined();
    const QLocale french(QLocale::French);
    auto set = [this](Field f, const QString& text) {
        QLabel* label = values_[static_cast<int>(f)];
        if (label->text() != text) label->setText(text);
    };
    auto reg = [known](const QString& text) { return known ? text : QStringLiteral("—"); };
    set(Field::Supply, yesNo(m.supplied()));
    set(Field::Registers, !m.supplied()  ? QStringLiteral("—")
                          : m.defined() ? QStringLiteral("définis")
                                        : QStringLiteral("indéfinis (pas de reset)"));
    set(Field::Reset, m.supplied() && !m.line(pin::RES) ? QStringLiteral("actif")
                                                        : QStringLiteral("inactif"));
    set(Field::PowerDown, reg(yesNo(r.PD)));
    set(Field::InstructionSet, reg(r.H ? QStringLiteral("étendu") : QStringLiteral("de base")));
    set(Field::Addressing, reg(r.V ? QStringLiteral("vertical") : QStringLiteral("horizontal")));
    set(Field::Display, reg(modeText(displayMode(r))));
    set(Field::X, reg(QString::number(r.X) + (r.X >= kColumns ? QStringLiteral(" (hors RAM)")
                                                               : QString())));
    set(Field::Y, reg(QString::number(r.Y) + (r.Y >= kBanks ? QStringLiteral(" (hors RAM)")
                                                             : QString())));
    set(Field::Vop, reg(QStringLiteral("%1 (VLCD %2 V%3)")
                            .arg(r.Vop)
                            .arg(french.toString(generatedVlcd(r.Vop), 'f', 2))
                            .arg(vlcdClamped(r.Vop) ? QStringLiteral(", limité") : QString())));
    set(Field::TemperatureCoefficient, reg(QString::number(r.TC)));
    set(Field::Bias, reg(QStringLiteral("%1 (1/%2)").arg(r.BS).arg(biasDivisor(r.BS))));
    set(Field::Bytes, french.toString(static_cast<qulonglong>(m.bytesReceived())));
    set(Field::Ignored, french.toString(static_cast<qulonglong>(m.ignoredCommands())));
}

}  // namespace vitrolux
