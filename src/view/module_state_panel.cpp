/*
 * Lays out a two-column grid with one name label and one fixed-width ReadoutLabel per Field, in
 * enum order, from two parallel tables of names and help. showModule reads the VirtualModule on
 * every call and rewrites every value. Register-derived fields show a dash unless the module is
 * supplied and its registers are defined; supply, reset and the two counters always show.
 */
#include "view/module_state_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLocale>

#include "pcd8544/virtual_module.h"
#include "view/readout_label.h"

namespace vitrolux {

namespace {

// Indexed by Field, so the order here must follow the enum. The static_asserts below check only
// the counts, not the order.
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
// What each line means, for its tooltip.
const char* const kFieldHelp[] = {
    "La ligne VDD du port alimente le module",
    "Registres et RAM ne sont définis qu'après un reset depuis la mise sous tension",
    "La ligne RES, active au niveau bas",
    "PD = 1 : le contrôleur est en veille, l'écran éteint",
    "H choisit le jeu d'instructions : de base (0) ou étendu (1)",
    "V : adressage horizontal (0) ou vertical (1)",
    "D et E : vide, normal, tout allumé ou inversé",
    "Colonne de la prochaine donnée (0 à 83)",
    "Banque de la prochaine donnée (0 à 5)",
    "Tension de fonctionnement demandée, et VLCD qu'elle donne",
    "Compensation en température TC (0 à 3)",
    "Système de biais BS et son rapport",
    "Octets entiers reçus, commandes et données",
    "Commandes sans effet : autre jeu d'instructions ou code sans instruction",
};
static_assert(std::size(kFieldHelp) == std::size(kFieldNames));
static_assert(std::size(kFieldNames) == static_cast<std::size_t>(ModuleStatePanel::Field::Count));

QString yesNo(bool b) { return b ? QStringLiteral("oui") : QStringLiteral("non"); }

// Values outside the four modes give an empty string.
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
        // As wide as the longest value, whatever it shows, so the panel
        // keeps its size.
        auto* value = new ReadoutLabel(QStringLiteral("127 (VLCD 8,50 V, limité)"), this);
        // The readout's help is the field's name, while the longer explanation goes on the name
        // label's tooltip.
        value->setHelp(QString::fromUtf8(kFieldNames[i]));
        name->setToolTip(QString::fromUtf8(kFieldHelp[i]));
        grid->addWidget(name, i, 0, Qt::AlignRight);
        grid->addWidget(value, i, 1);
        values_[i] = value;
    }
    // A stretch on the row after the last field keeps the fields packed at the top.
    grid->setRowStretch(static_cast<int>(Field::Count), 1);
}

QString ModuleStatePanel::fieldText(Field field) const {
    return values_[static_cast<int>(field)]->fullText();
}

// Reset reads "actif" only while supplied with RES low. X at or beyond kColumns and Y at or beyond
// kBanks are marked outside RAM. Vop shows the generated VLCD with ", limité" when clamped. The
// counts are grouped in the French locale.
void ModuleStatePanel::showModule(const VirtualModule& m) {
    const Pcd8544Registers& r = m.registers();
    const bool known = m.supplied() && m.defined();
    const QLocale french(QLocale::French);
    auto set = [this](Field f, const QString& text) {
        values_[static_cast<int>(f)]->setFullText(text);
    };
    // Each register text is still built while unknown and then replaced by the dash.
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
