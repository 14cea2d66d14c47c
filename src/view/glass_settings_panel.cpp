/*
 * Holds a liquid threshold (vth_) and five read-only readouts derived from it and from the last
 * Vop and BS shown. Every way into the threshold (choosing a preset, editing the spin box, or a
 * call from outside) goes through setThreshold. That call clamps the value, syncs both widgets
 * with their signals blocked, refreshes, and emits thresholdChanged only on a real change.
 * showRegisters caches Vop and BS and refreshes only when they, or whether they are known, differ.
 * refresh recomputes every readout from vth_ and that cache.
 */
#include "view/glass_settings_panel.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QSignalBlocker>
#include <algorithm>

#include "pcd8544/glass_presets.h"
#include "pcd8544/lcd_glass.h"
#include "view/readout_label.h"

namespace vitrolux {

namespace {

// Two decimals with a French comma, e.g. 8.5 gives "8,50 V".
QString voltsText(double v) {
    return QLocale(QLocale::French).toString(v, 'f', 2) + QStringLiteral(" V");
}

}  // namespace

GlassSettingsPanel::GlassSettingsPanel(QWidget* parent)
    : QWidget(parent), vth_(glass::kVth) {
    setObjectName(QStringLiteral("GlassSettings"));
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setVerticalSpacing(2);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    presets_ = new QComboBox(this);
    presets_->setObjectName(QStringLiteral("GlassPreset"));
    // Each preset says which settings look clean on it.
    for (const GlassPreset& p : glassPresets())
        presets_->addItem(
            QStringLiteral("%1 (%2)").arg(QString::fromUtf8(p.name), QString::fromUtf8(p.suits)));
    // "Libre" comes after every preset, so its index equals glassPresets().size(), which
    // presetChosen ignores.
    presets_->addItem(QStringLiteral("Libre"));
    threshold_ = new QDoubleSpinBox(this);
    threshold_->setObjectName(QStringLiteral("GlassThreshold"));
    threshold_->setLocale(QLocale(QLocale::French));
    // The same bounds that setThreshold clamps to, so a typed value never reaches it out of range.
    threshold_->setRange(kMinVth, kMaxVth);
    threshold_->setDecimals(2);
    threshold_->setSingleStep(0.01);
    threshold_->setSuffix(QStringLiteral(" V"));
    threshold_->setToolTip(QStringLiteral("Tension de seuil du liquide (10 % de noirceur)"));
    auto* row = new QHBoxLayout;
    row->addWidget(presets_, 1);
    row->addWidget(threshold_);
    form->addRow(QStringLiteral("Verre :"), row);

    presets_->setToolTip(QStringLiteral(
        "Sensibilité du liquide : chaque verre type dit à quels réglages l'image est nette"));
    struct Row {
        const char* name;
        const char* help;
    };
    const Row rows[] = {
        {"VLCD :", "Tension que le générateur du contrôleur donne à ce Vop (au plus 8,50 V)"},
        {"Biais :", "Rapport de polarisation choisi par BS"},
        {"Pixel allumé :", "Tension efficace sur un pixel allumé"},
        {"Pixel éteint :", "Tension efficace sur un pixel éteint"},
        {"Vop idéal :", "Le Vop qui contraste le mieux ce verre au biais actuel"},
    };
    // The longest a value usually gets: the width stays whatever it shows.
    const QString widest = QStringLiteral("8,50 V, limité (Vop 127 demande 10,15 V)");
    // readouts_ and rows[] are both indexed by the Readout enum, so rows[] must list its five
    // entries in the order Vlcd, Bias, OnRms, OffRms, BestVop.
    for (int i = 0; i < static_cast<int>(Readout::Count); ++i) {
        readouts_[i] = new ReadoutLabel(widest, this);
        readouts_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        readouts_[i]->setHelp(QString::fromUtf8(rows[i].help));
        form->addRow(QString::fromUtf8(rows[i].name), readouts_[i]);
    }

    // QComboBox::activated fires only on a user's choice, never on the setCurrentIndex in
    // setThreshold.
    connect(presets_, &QComboBox::activated, this, &GlassSettingsPanel::presetChosen);
    connect(threshold_, &QDoubleSpinBox::valueChanged, this,
            &GlassSettingsPanel::thresholdEdited);
    setThreshold(vth_);
}

void GlassSettingsPanel::setThreshold(double vth) {
    vth = std::clamp(vth, kMinVth, kMaxVth);
    // Without the blockers, setValue would emit valueChanged, call thresholdEdited and re-enter
    // setThreshold.
    const QSignalBlocker a(presets_), b(threshold_);
    presets_->setCurrentIndex(static_cast<int>(glassPresetFor(vth)));
    threshold_->setValue(vth);
    // Compared after clamping, so a request that clamps to the current value emits nothing.
    const bool changed = vth != vth_;
    vth_ = vth;
    refresh();
    if (changed) emit thresholdChanged(vth_);
}

void GlassSettingsPanel::presetChosen(int index) {
    const auto presets = glassPresets();
    // Both -1 and the "Libre" index return here and keep the current threshold.
    if (index < 0 || static_cast<std::size_t>(index) >= presets.size()) return;  // "Libre"
    setThreshold(presets[static_cast<std::size_t>(index)].vth);
}

void GlassSettingsPanel::thresholdEdited(double vth) { setThreshold(vth); }

void GlassSettingsPanel::showRegisters(const Pcd8544Registers* r) {
    const bool known = r != nullptr;
    // Returns early when nothing shown would change. While unknown, the cached Vop and BS are
    // ignored.
    if (known == known_ && (!known || (r->Vop == vop_ && r->BS == bs_))) return;
    known_ = known;
    // Zero while unknown, so a later known state always differs and forces a refresh.
    vop_ = known ? r->Vop : 0;
    bs_ = known ? r->BS : 0;
    refresh();
}

QString GlassSettingsPanel::readoutText(Readout readout) const {
    return readouts_[static_cast<int>(readout)]->fullText();
}

// Builds a register set holding only the cached Vop and BS. The pixel voltages are computed even
// while unknown, but a dash is shown instead.
void GlassSettingsPanel::refresh() {
    auto set = [this](Readout r, const QString& text) {
        readouts_[static_cast<int>(r)]->setFullText(text);
    };
    Pcd8544Registers r;
    r.Vop = vop_;
    r.BS = bs_;
    const QString none = QStringLiteral("—");
    const QString bias = QStringLiteral("1/%1").arg(biasDivisor(bs_));
    QString vlcdText = none;
    if (known_) {
        // Vop 0 reads as the generator being off. A clamped Vop shows the generated VLCD and then
        // the voltage vlcd() asks for, like the widest sample text above.
        if (vop_ == 0)
            vlcdText = QStringLiteral("0 V (générateur arrêté)");
        else if (vlcdClamped(vop_))
            vlcdText = QStringLiteral("%1, limité (Vop %2 demande %3)")
                           .arg(voltsText(generatedVlcd(vop_)))
                           .arg(vop_)
                           .arg(voltsText(vlcd(vop_)));
        else
            vlcdText = voltsText(vlcd(vop_));
    }
    set(Readout::Vlcd, vlcdText);
    // Red only while VLCD is clamped. The empty style sheet restores the default colour.
    readouts_[static_cast<int>(Readout::Vlcd)]->setStyleSheet(
        known_ && vlcdClamped(vop_) ? QStringLiteral("color: #B00000") : QString());
    set(Readout::Bias, known_ ? QStringLiteral("%1 (BS %2)").arg(bias).arg(bs_) : none);
    const PixelVoltages v = pixelVoltages(r);
    set(Readout::OnRms, known_ ? voltsText(v.on) + QStringLiteral(" eff.") : none);
    set(Readout::OffRms, known_ ? voltsText(v.off) + QStringLiteral(" eff.") : none);
    set(Readout::BestVop,
        known_ ? QStringLiteral("%1 à %2 sur ce verre").arg(bestVop(bs_, vth_)).arg(bias) : none);
}

}  // namespace vitrolux
