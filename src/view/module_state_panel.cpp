#include "view/module_state_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLocale>

#include "pcd8544/virtual_module.h"
#include "view/readout_label.h"
#include "view/window_language.h"

namespace vitrolux {

namespace {

const char* const kFieldNames[] = {
    QT_TRANSLATE_NOOP("vitrolux::ModuleStatePanel", "Alimentation (VDD)"),
    QT_TRANSLATE_NOOP("vitrolux::ModuleStatePanel", "Registres"),
    QT_TRANSLATE_NOOP("vitrolux::ModuleStatePanel", "Reset (RES)"),
    QT_TRANSLATE_NOOP("vitrolux::ModuleStatePanel", "Power-down (PD)"),
    QT_TRANSLATE_NOOP("vitrolux::ModuleStatePanel", "Jeu d'instructions (H)"),
    QT_TRANSLATE_NOOP("vitrolux::ModuleStatePanel", "Adressage (V)"),
    QT_TRANSLATE_NOOP("vitrolux::ModuleStatePanel", "Affichage (D, E)"),
    QT_TRANSLATE_NOOP("vitrolux::ModuleStatePanel", "X"),
    QT_TRANSLATE_NOOP("vitrolux::ModuleStatePanel", "Y"),
    QT_TRANSLATE_NOOP("vitrolux::ModuleStatePanel", "Vop"),
    QT_TRANSLATE_NOOP("vitrolux::ModuleStatePanel", "Coefficient de température (TC)"),
    QT_TRANSLATE_NOOP("vitrolux::ModuleStatePanel", "Biais (BS)"),
    QT_TRANSLATE_NOOP("vitrolux::ModuleStatePanel", "Octets reçus"),
    QT_TRANSLATE_NOOP("vitrolux::ModuleStatePanel", "Commandes ignorées"),
};
// What each line means, for its tooltip.
const char* const kFieldHelp[] = {
    QT_TRANSLATE_NOOP("vitrolux::ModuleStatePanel", "La ligne VDD du port alimente le module"),
    QT_TRANSLATE_NOOP("vitrolux::ModuleStatePanel",
                      "Registres et RAM ne sont définis qu'après un reset depuis la mise sous tension"),
    QT_TRANSLATE_NOOP("vitrolux::ModuleStatePanel", "La ligne RES, active au niveau bas"),
    QT_TRANSLATE_NOOP("vitrolux::ModuleStatePanel",
                      "PD = 1 : le contrôleur est en veille, l'écran éteint"),
    QT_TRANSLATE_NOOP("vitrolux::ModuleStatePanel",
                      "H choisit le jeu d'instructions : de base (0) ou étendu (1)"),
    QT_TRANSLATE_NOOP("vitrolux::ModuleStatePanel", "V : adressage horizontal (0) ou vertical (1)"),
    QT_TRANSLATE_NOOP("vitrolux::ModuleStatePanel",
                      "D et E : vide, normal, tout allumé ou inversé"),
    QT_TRANSLATE_NOOP("vitrolux::ModuleStatePanel", "Colonne de la prochaine donnée (0 à 83)"),
    QT_TRANSLATE_NOOP("vitrolux::ModuleStatePanel", "Banque de la prochaine donnée (0 à 5)"),
    QT_TRANSLATE_NOOP("vitrolux::ModuleStatePanel",
                      "Tension de fonctionnement demandée, et VLCD qu'elle donne"),
    QT_TRANSLATE_NOOP("vitrolux::ModuleStatePanel", "Compensation en température TC (0 à 3)"),
    QT_TRANSLATE_NOOP("vitrolux::ModuleStatePanel", "Système de biais BS et son rapport"),
    QT_TRANSLATE_NOOP("vitrolux::ModuleStatePanel", "Octets entiers reçus, commandes et données"),
    QT_TRANSLATE_NOOP("vitrolux::ModuleStatePanel",
                      "Commandes sans effet : autre jeu d'instructions ou code sans instruction"),
};
static_assert(std::size(kFieldHelp) == std::size(kFieldNames));
static_assert(std::size(kFieldNames) == static_cast<std::size_t>(ModuleStatePanel::Field::Count));

QString yesNo(bool b) { return b ? ModuleStatePanel::tr("oui") : ModuleStatePanel::tr("non"); }

QString modeText(DisplayMode mode) {
    switch (mode) {
    case DisplayMode::Blank: return ModuleStatePanel::tr("vide");
    case DisplayMode::Normal: return ModuleStatePanel::tr("normal");
    case DisplayMode::AllOn: return ModuleStatePanel::tr("tout allumé");
    case DisplayMode::Inverse: return ModuleStatePanel::tr("inversé");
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
        auto* name = new QLabel(tr("%1 :").arg(tr(kFieldNames[i])), this);
        // As wide as the longest value, whatever it shows, so the panel
        // keeps its size.
        auto* value = new ReadoutLabel(tr("127 (VLCD 8,50 V, limité)"), this);
        value->setHelp(tr(kFieldNames[i]));
        name->setToolTip(tr(kFieldHelp[i]));
        grid->addWidget(name, i, 0, Qt::AlignRight);
        grid->addWidget(value, i, 1);
        values_[i] = value;
    }
    grid->setRowStretch(static_cast<int>(Field::Count), 1);
}

QString ModuleStatePanel::fieldText(Field field) const {
    return values_[static_cast<int>(field)]->fullText();
}

void ModuleStatePanel::showModule(const VirtualModule& m) {
    const Pcd8544Registers& r = m.registers();
    const bool known = m.supplied() && m.defined();
    const QLocale locale = windowLocale();
    auto set = [this](Field f, const QString& text) {
        values_[static_cast<int>(f)]->setFullText(text);
    };
    auto reg = [known](const QString& text) { return known ? text : QStringLiteral("—"); };
    set(Field::Supply, yesNo(m.supplied()));
    set(Field::Registers, !m.supplied()  ? QStringLiteral("—")
                          : m.defined() ? tr("définis")
                                        : tr("indéfinis (pas de reset)"));
    set(Field::Reset, m.supplied() && !m.line(pin::RES) ? tr("actif")
                                                        : tr("inactif"));
    set(Field::PowerDown, reg(yesNo(r.PD)));
    set(Field::InstructionSet, reg(r.H ? tr("étendu") : tr("de base")));
    set(Field::Addressing, reg(r.V ? tr("vertical") : tr("horizontal")));
    set(Field::Display, reg(modeText(displayMode(r))));
    set(Field::X, reg(QString::number(r.X) + (r.X >= kColumns ? tr(" (hors RAM)")
                                                               : QString())));
    set(Field::Y, reg(QString::number(r.Y) + (r.Y >= kBanks ? tr(" (hors RAM)")
                                                             : QString())));
    set(Field::Vop, reg(tr("%1 (VLCD %2 V%3)")
                            .arg(r.Vop)
                            .arg(locale.toString(generatedVlcd(r.Vop), 'f', 2))
                            .arg(vlcdClamped(r.Vop) ? tr(", limité") : QString())));
    set(Field::TemperatureCoefficient, reg(QString::number(r.TC)));
    set(Field::Bias, reg(QStringLiteral("%1 (1/%2)").arg(r.BS).arg(biasDivisor(r.BS))));
    set(Field::Bytes, locale.toString(static_cast<qulonglong>(m.bytesReceived())));
    set(Field::Ignored, locale.toString(static_cast<qulonglong>(m.ignoredCommands())));
}

}  // namespace vitrolux
