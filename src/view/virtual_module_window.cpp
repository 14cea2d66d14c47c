#include "view/virtual_module_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "pcd8544/virtual_module.h"
#include "view/lcd_glass_view.h"
#include "view/line_leds_view.h"
#include "view/replay_window.h"

namespace vitrolux {

namespace {

constexpr double kFallbackRefreshHz = 60.0;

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
static_assert(std::size(kFieldNames) == static_cast<std::size_t>(VirtualModuleWindow::Field::Count));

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

VirtualModuleWindow::VirtualModuleWindow(VirtualModule& module, int portNumber, QWidget* parent)
    : QWidget(parent, Qt::Window), module_(&module) {
    setObjectName(QStringLiteral("VirtualModuleWindow"));
    setWindowTitle(QStringLiteral("Module virtuel (LPT%1)").arg(portNumber));

    auto* layout = new QVBoxLayout(this);
    glass_ = new LcdGlassView(this);
    layout->addWidget(glass_, 0, Qt::AlignHCenter);
    leds_ = new LineLedsView(this);
    layout->addWidget(leds_, 0, Qt::AlignHCenter);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    const int rows = (static_cast<int>(Field::Count) + 1) / 2;
    for (int i = 0; i < static_cast<int>(Field::Count); ++i) {
        auto* name = new QLabel(QString::fromUtf8(kFieldNames[i]) + QStringLiteral(" :"), this);
        auto* value = new QLabel(this);
        // Wide enough for the longest value, so the window keeps its size.
        value->setMinimumWidth(
            value->fontMetrics().horizontalAdvance(QStringLiteral("indéfinis (pas de reset)")));
        const int row = i % rows, column = (i / rows) * 2;
        grid->addWidget(name, row, column, Qt::AlignRight);
        grid->addWidget(value, row, column + 1, Qt::AlignLeft);
        values_[i] = value;
    }
    layout->addLayout(grid);
    auto* openReplay = new QPushButton(QStringLiteral("Rejouer une capture…"), this);
    openReplay->setObjectName(QStringLiteral("OpenReplay"));
    connect(openReplay, &QPushButton::clicked, this, [this] { ReplayWindow::openFromDialog(this); });
    layout->addWidget(openReplay, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    timer_ = new QTimer(this);
    timer_->setInterval(pollIntervalMs());
    connect(timer_, &QTimer::timeout, this, &VirtualModuleWindow::poll);
    refresh();
}

int VirtualModuleWindow::pollIntervalMs() const {
    const QScreen* s = screen();
    const double hz = s != nullptr && s->refreshRate() > 1.0 ? s->refreshRate() : kFallbackRefreshHz;
    return std::max(1, qRound(1000.0 / hz));
}

void VirtualModuleWindow::poll() {
    if (module_ == nullptr) return;
    if (seenAny_ && module_->changeCount() == seen_) return;
    refresh();
}

void VirtualModuleWindow::detach() {
    module_ = nullptr;
    timer_->stop();
}

QString VirtualModuleWindow::fieldText(Field field) const {
    return values_[static_cast<int>(field)]->text();
}

void VirtualModuleWindow::showEvent(QShowEvent* event) {
    timer_->setInterval(pollIntervalMs());  // the screen may have changed
    if (module_ != nullptr) timer_->start();
    poll();
    QWidget::showEvent(event);
}

void VirtualModuleWindow::hideEvent(QHideEvent* event) {
    timer_->stop();
    QWidget::hideEvent(event);
}

void VirtualModuleWindow::refresh() {
    if (module_ == nullptr) return;
    const VirtualModule& m = *module_;
    seen_ = m.changeCount();
    seenAny_ = true;
    ++refreshes_;

    GlassImage glass;
    m.renderGlass(glass);
    glass_->setGlass(glass);
    leds_->setLevels(m.lines());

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
    set(Field::Vop, reg(QStringLiteral("%1 (VLCD %2 V)")
                            .arg(r.Vop)
                            .arg(french.toString(vlcd(r.Vop), 'f', 2))));
    set(Field::TemperatureCoefficient, reg(QString::number(r.TC)));
    set(Field::Bias, reg(QStringLiteral("%1 (1/%2)").arg(r.BS).arg(11 - r.BS)));
    set(Field::Bytes, french.toString(static_cast<qulonglong>(m.bytesReceived())));
    set(Field::Ignored, french.toString(static_cast<qulonglong>(m.ignoredCommands())));
}

}  // namespace vitrolux
