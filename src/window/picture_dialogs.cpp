/*
 * Builds the picture import and export dialogs and the Qt side of the dialog interface that runs
 * them modally. Each dialog maps combo positions to option values through constant tables kept in
 * the combos' order. On any change it reads every control back into one options struct and
 * refreshes its preview from that struct. The import dialog asks the opened picture for pixels and
 * shows the first frame; the export dialog shows the bytes that would be written. A non-empty
 * reason, shown in red beside the buttons, greys out OK, and the options are copied out only when
 * the dialog is accepted.
 */
#include "window/picture_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QFontDatabase>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

#include "controls/colors.h"
#include "convert/c_array.h"
#include "files/file_kind.h"
#include "replay/printable.h"
#include "window/picture_messages.h"

namespace vitrolux {

namespace {

// The previews: three screen pixels a module pixel.
constexpr int kPreviewScale = 3;

// The combo is owned by parent, so Qt deletes it with the dialog. The object name lets findChild
// locate it.
QComboBox* combo(QWidget* parent, const char* name, std::initializer_list<QString> items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (const QString& item : items) box->addItem(item);
    return box;
}

QLabel* pictureLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Sized to the whole glass at the preview scale: with the 84 × 48 picture this gives 252 × 144
    // screen pixels.
    label->setFixedSize(kColumns * kPreviewScale, kRows * kPreviewScale);
    return label;
}

// Both dialogs translate these two texts in ImportDialog's context, so one translation serves them
// both.
void buttonTexts(QDialogButtonBox* buttons) {
    buttons->button(QDialogButtonBox::Ok)->setText(ImportDialog::tr("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(ImportDialog::tr("Annuler"));
}

// Why OK is greyed out, in red beside it.
QLabel* reasonLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    // Starts hidden. Callers show it only while its text is non-empty, so an empty label takes no
    // room.
    label->hide();
    return label;
}

QHBoxLayout* besideButtons(QLabel* reason, QDialogButtonBox* buttons) {
    auto* row = new QHBoxLayout;
    // Stretch 1 gives the reason the spare width to wrap in, while the buttons keep their own size
    // at the bottom right.
    row->addWidget(reason, 1);
    row->addWidget(buttons, 0, Qt::AlignRight | Qt::AlignBottom);
    return row;
}

// Combo positions and the option each one stands for, in the same order.
constexpr Dither kDithers[] = {Dither::None, Dither::Bayer4, Dither::Bayer8, Dither::Floyd,
                               Dither::Atkinson};
// Each table's order must match the order of the items added to its combo, since a combo index is
// used directly as a table index.
constexpr Placement kPlacements[] = {Placement::Crop, Placement::Fit, Placement::Stretch,
                                     Placement::Center};
constexpr int kRotations[] = {0, 90, 180, 270};
constexpr Flip kFlips[] = {Flip::None, Flip::Horizontal, Flip::Vertical};
constexpr Layout kLayouts[] = {Layout::Pcd8544, Layout::Vertical, Layout::RowsMsb, Layout::RowsLsb,
                               Layout::Tiles};

// Finds the position of value in the table, or 0 when it is absent, so an unknown option selects
// the first item instead of none. Example: indexOf(kRotations, 180) is 2 and indexOf(kRotations,
// 45) is 0.
template <typename T, std::size_t N>
int indexOf(const T (&values)[N], T value) {
    for (std::size_t i = 0; i < N; ++i)
        if (values[i] == value) return static_cast<int>(i);
    return 0;
}

// Returns the table entry at a combo position. An index of -1 (no current item) or one past the
// end falls back to the first entry, so valueAt(kFlips, 5) gives Flip::None.
template <typename T, std::size_t N>
T valueAt(const T (&values)[N], int index) {
    return values[index >= 0 && static_cast<std::size_t>(index) < N ? static_cast<std::size_t>(index) : 0];
}

// Items are added in kLayouts order, so indexOf and valueAt on kLayouts line up with this combo's
// positions.
QComboBox* layoutCombo(QWidget* parent, Layout layout) {
    QComboBox* box = combo(parent, "layout", {});
    for (Layout l : kLayouts) box->addItem(QString::fromUtf8(layoutName(l)));
    box->setCurrentIndex(indexOf(kLayouts, layout));
    return box;
}

// One export choice: the combo label, the file kind written, whether a PNG shows the glass instead
// of bare pixels, the default extension, and the file dialog's filter words and patterns.
struct ExportFormat {
    const char* label;
    FileKind kind;
    bool glass;
    const char* extension;
    const char* filterName;
    const char* patterns;  // as the file dialog takes them
};
// Two rows share FileKind::Png and differ only in glass, so the kind alone does not identify a
// row. The row order is the format combo's order.
const ExportFormat kFormats[] = {
    {QT_TRANSLATE_NOOP("vitrolux::ExportDialog", "Tableau C (.h)"), FileKind::CArray, false, "h",
     QT_TRANSLATE_NOOP("vitrolux::ExportDialog", "Tableau C"), "*.h;*.c"},
    {QT_TRANSLATE_NOOP("vitrolux::ExportDialog", "XBM (.xbm)"), FileKind::Xbm, false, "xbm",
     QT_TRANSLATE_NOOP("vitrolux::ExportDialog", "Image XBM"), "*.xbm"},
    {QT_TRANSLATE_NOOP("vitrolux::ExportDialog", "PBM (.pbm)"), FileKind::Pbm, false, "pbm",
     QT_TRANSLATE_NOOP("vitrolux::ExportDialog", "Image PBM"), "*.pbm"},
    {QT_TRANSLATE_NOOP("vitrolux::ExportDialog", "Octets bruts (.bin)"), FileKind::Raw, false, "bin",
     QT_TRANSLATE_NOOP("vitrolux::ExportDialog", "Octets bruts"), "*.bin"},
    {QT_TRANSLATE_NOOP("vitrolux::ExportDialog", "PNG des pixels (.png)"), FileKind::Png, false, "png",
     QT_TRANSLATE_NOOP("vitrolux::ExportDialog", "Image PNG"), "*.png"},
    {QT_TRANSLATE_NOOP("vitrolux::ExportDialog", "PNG du verre (.png)"), FileKind::Png, true, "png",
     QT_TRANSLATE_NOOP("vitrolux::ExportDialog", "Image PNG"), "*.png"},
};

// Matches both kind and glass, but glass counts only for PNG, so a leftover glass flag on another
// kind still finds that kind's row. An unknown kind falls back to row 0, the C array.
int formatIndex(const OutputOptions& options) {
    for (std::size_t i = 0; i < std::size(kFormats); ++i)
        if (kFormats[i].kind == options.kind && kFormats[i].glass == (options.kind == FileKind::Png && options.glass))
            return static_cast<int>(i);
    return 0;
}

}  // namespace

// Each screen pixel reads its cell by dividing by scale. With scale 3, screen pixel (7, 4) reads
// cell (2, 1). A cell equal to 1 is black and any other value is silver.
QImage gridPreview(const PixelGrid& grid, int scale) {
    QImage image(kColumns * scale, kRows * scale, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        // Writing through the scanline is valid because Format_RGB32 stores exactly one 32-bit
        // QRgb per pixel.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = (grid[cellIndex(x / scale, y / scale)] == 1 ? colors::clBlack : colors::clSilver).rgb();
    }
    return image;
}

// The dialog's controls in the order they show, each with its signal: a
// list, long because the dialog has that many options.
ImportDialog::ImportDialog(QWidget* parent, OpenedPicture& source, const PixelGrid& current,
                           const PictureInputOptions& options)
    : QDialog(parent), source_(source), options_(options) {
    setObjectName("ImportDialog");
    // A picture larger than the glass opens fitted: its corner alone is
    // seldom what was meant.
    const QSize size = source.pictureSize();
    // Applies only when usesImportRule accepts the options and the picture's size is known. A
    // picture 100 × 40 is wider than the glass and switches to Fit; one that fits within 84 × 48
    // keeps its placement.
    if (usesImportRule(options_) && size.isValid() && (size.width() > kColumns || size.height() > kRows))
        options_.place.placement = Placement::Fit;
    setWindowTitle(tr("Importer une image"));

    threshold = new QSpinBox(this);
    threshold->setObjectName("threshold");
    threshold->setRange(0, 100);
    threshold->setSuffix(QStringLiteral(" %"));
    // A fractional percentage is rounded to the nearest whole one (42.5 becomes 43), and
    // optionsChanged writes the rounded value back into the options.
    threshold->setValue(static_cast<int>(std::lround(options.tone.thresholdPercent)));
    dither = combo(this, "dither", {tr("Aucun"), tr("Bayer 4 × 4"),
                                    tr("Bayer 8 × 8"), tr("Floyd-Steinberg"),
                                    tr("Atkinson")});
    dither->setCurrentIndex(indexOf(kDithers, options.tone.dither));
    placement = combo(this, "placement",
                      {tr("Coin haut gauche, sans échelle"), tr("Ajustée"),
                       tr("Étirée"), tr("Centrée, sans échelle")});
    // Reads options_ rather than options, so the Fit chosen above is what the combo shows.
    placement->setCurrentIndex(indexOf(kPlacements, options_.place.placement));
    rotation = combo(this, "rotation", {tr("0°"), tr("90°"),
                                        tr("180°"), tr("270°")});
    rotation->setCurrentIndex(indexOf(kRotations, options.place.rotate));
    flip = combo(this, "flip", {tr("Aucun"), tr("Gauche-droite"),
                                tr("Haut-bas")});
    flip->setCurrentIndex(indexOf(kFlips, options.place.flip));
    invert = new QCheckBox(tr("Inverser"), this);
    invert->setObjectName("invert");
    invert->setChecked(options.tone.invert);
    // With no layout given, the combo starts on Pcd8544, which optionsChanged reads back as no
    // layout unless array shapes were found.
    layout = layoutCombo(this, options.inLayout.value_or(Layout::Pcd8544));
    shapes_ = foreignArrayShapes(source.name(), options.from);
    shape = combo(this, "shape", {});
    // Items are added in shapes_ order, so the shape combo's index indexes shapes_ directly. Each
    // item lists its size and every layout that shape allows, joined by =.
    for (const ArrayShape& s : shapes_) {
        QStringList names;
        for (Layout l : s.layouts) names << QString::fromUtf8(layoutName(l));
        shape->addItem(tr("%1 × %2, %3").arg(s.size.width).arg(s.size.height).arg(names.join(QStringLiteral(" = "))));
    }
    // When the caller gave no layout, the first layout of the first shape is preselected, so the
    // first preview uses a layout that fits a shape.
    if (!shapes_.empty() && !options.inLayout) layout->setCurrentIndex(indexOf(kLayouts, shapes_.front().layouts.front()));

    currentView = pictureLabel(this, "currentView");
    // The current picture is drawn once here and never redrawn while the dialog is open.
    currentView->setPixmap(QPixmap::fromImage(gridPreview(current, kPreviewScale)));
    previewView = pictureLabel(this, "previewView");
    errorLabel = reasonLabel(this, "errorLabel");

    auto* form = new QFormLayout;
    form->addRow(tr("Seuil"), threshold);
    form->addRow(tr("Tramage"), dither);
    form->addRow(tr("Placement"), placement);
    form->addRow(tr("Rotation"), rotation);
    form->addRow(tr("Miroir"), flip);
    form->addRow(QString(), invert);
    form->addRow(tr("Octets (C, .bin)"), layout);
    form->addRow(tr("Tableau reconnu"), shape);
    // The shape row shows only when there are two or more shapes. The combo is still read by
    // optionsChanged while hidden.
    form->setRowVisible(shape, shapes_.size() > 1);
    // The byte order matters to arrays and raw bytes alone.
    const std::optional<FileKind> kind =
        options.from.empty() ? fileKindOfExtension(source.name()) : fileKindFromName(options.from);
    // A name given in options.from takes precedence over the file's extension. An unrecognised
    // kind is nullopt and hides the row.
    form->setRowVisible(layout, kind == FileKind::CArray || kind == FileKind::Raw);

    auto* pictures = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(tr("Image actuelle"), this));
    left->addWidget(currentView);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(tr("Aperçu"), this));
    right->addWidget(previewView);
    pictures->addLayout(left);
    pictures->addLayout(right);

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonTexts(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel(QString::fromStdString(printable(source.name())), this));
    top->addLayout(pictures);
    top->addLayout(form);
    top->addLayout(besideButtons(errorLabel, buttons));

    // Signals are connected only after every control holds its starting value, so setup fires
    // nothing. The single call at the end computes the first preview and error.
    connect(threshold, &QSpinBox::valueChanged, this, &ImportDialog::optionsChanged);
    for (QComboBox* box : {dither, placement, rotation, flip})
        connect(box, &QComboBox::currentIndexChanged, this, &ImportDialog::optionsChanged);
    // Layout and shape go through their own slots, which keep the two combos in step before
    // recomputing.
    connect(layout, &QComboBox::currentIndexChanged, this, &ImportDialog::layoutChosen);
    connect(shape, &QComboBox::currentIndexChanged, this, &ImportDialog::shapeChosen);
    connect(invert, &QCheckBox::toggled, this, &ImportDialog::optionsChanged);
    optionsChanged();
}

// Rebuilds options_ from the controls alone, asks the source for pixels, then sets the error
// label, the preview and the OK button from that one result. It is the only place those three
// change.
void ImportDialog::optionsChanged() {
    options_.tone.thresholdPercent = threshold->value();
    options_.tone.dither = valueAt(kDithers, dither->currentIndex());
    options_.tone.invert = invert->isChecked();
    options_.place.placement = valueAt(kPlacements, placement->currentIndex());
    options_.place.rotate = valueAt(kRotations, rotation->currentIndex());
    options_.place.flip = valueAt(kFlips, flip->currentIndex());
    // pcd8544, the default, leaves a C array's recorded layout in force; a
    // foreign array takes the shape chosen, in the layout chosen.
    const Layout chosen = valueAt(kLayouts, layout->currentIndex());
    // Example: Pcd8544 with no shapes gives nullopt; Pcd8544 with shapes, or any other layout, is
    // kept as given.
    options_.inLayout = chosen == Layout::Pcd8544 && shapes_.empty() ? std::nullopt : std::optional<Layout>(chosen);
    const int s = shape->currentIndex();
    // The selected shape's size is passed only when the chosen layout is one of that shape's
    // layouts. Otherwise width and height go out as 0.
    const bool fits = s >= 0 && static_cast<std::size_t>(s) < shapes_.size() &&
                      std::find(shapes_[static_cast<std::size_t>(s)].layouts.begin(),
                                shapes_[static_cast<std::size_t>(s)].layouts.end(),
                                chosen) != shapes_[static_cast<std::size_t>(s)].layouts.end();
    options_.inWidth = fits ? shapes_[static_cast<std::size_t>(s)].size.width : 0;
    options_.inHeight = fits ? shapes_[static_cast<std::size_t>(s)].size.height : 0;
    const PictureSource result = source_.pixels(options_);
    // The core's English reason becomes a translated message that names the file.
    error_ = result.error.empty() ? QString() : pictureMessage(source_.name(), result.error);
    errorLabel->setText(error_);
    errorLabel->setVisible(!error_.isEmpty());
    // When the source gives no frames, the preview shows a default-constructed PixelGrid.
    preview_ = result.frames.empty() ? PixelGrid{} : result.frames.front().grid;
    previewView->setPixmap(QPixmap::fromImage(gridPreview(preview_, kPreviewScale)));
    // OK is enabled exactly when there is no error, so an accepted dialog always carries options
    // whose last read succeeded.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(error_.isEmpty());
}

// Moves the layout combo to the shape's first layout with the combo's signals blocked, so
// layoutChosen does not run and reselect a shape. optionsChanged then runs once.
void ImportDialog::shapeChosen(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < shapes_.size()) {
        const QSignalBlocker quiet(layout);
        layout->setCurrentIndex(indexOf(kLayouts, shapes_[static_cast<std::size_t>(index)].layouts.front()));
    }
    optionsChanged();
}

// Selects the first shape, in shapes_ order, that lists the chosen layout, with the shape combo's
// signals blocked. If no shape lists it, the shape stays where it was, and optionsChanged sends
// width and height 0.
void ImportDialog::layoutChosen(int index) {
    const Layout chosen = valueAt(kLayouts, index);
    for (std::size_t i = 0; i < shapes_.size(); ++i)
        if (std::find(shapes_[i].layouts.begin(), shapes_[i].layouts.end(), chosen) != shapes_[i].layouts.end()) {
            const QSignalBlocker quiet(shape);
            shape->setCurrentIndex(static_cast<int>(i));
            break;
        }
    optionsChanged();
}

// The dialog's controls in the order they show, each with its signal: a
// list, long because the dialog has that many options.
ExportDialog::ExportDialog(QWidget* parent, const OutputOptions& options, const PixelGrid& current)
    : QDialog(parent), current_(current) {
    setObjectName("ExportDialog");
    setWindowTitle(tr("Exporter pour le firmware"));
    format = combo(this, "format", {});
    // tr finds these labels because they were marked with the same vitrolux::ExportDialog context
    // that this class's tr uses.
    for (const ExportFormat& f : kFormats) format->addItem(tr(f.label));
    format->setCurrentIndex(formatIndex(options));
    layout = layoutCombo(this, options.layout);
    name = new QLineEdit(QString::fromStdString(options.name), this);
    name->setObjectName("name");
    name->setPlaceholderText(tr("d'après le nom du fichier"));
    progmem = new QCheckBox(tr("PROGMEM (flash d'un AVR)"), this);
    progmem->setObjectName("progmem");
    progmem->setChecked(options.progmem);
    scale = new QSpinBox(this);
    scale->setObjectName("scale");
    scale->setRange(1, 32);
    scale->setValue(options.scale);
    frameWidth = new QSpinBox(this);
    frameWidth->setObjectName("frameWidth");
    // The frame is the picture's top left corner, capped at the glass size and never below one
    // pixel.
    frameWidth->setRange(1, kColumns);
    frameWidth->setValue(options.size.width);
    frameHeight = new QSpinBox(this);
    frameHeight->setObjectName("frameHeight");
    frameHeight->setRange(1, kRows);
    frameHeight->setValue(options.size.height);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(frameWidth);
    sizeRow->addWidget(new QLabel(QStringLiteral("×"), this));
    sizeRow->addWidget(frameHeight);
    sizeRow->addWidget(new QLabel(tr("pixels, le coin haut gauche de l'image"), this), 1);
    // Read-only, unwrapped and in a fixed-width font, so code lines and hex columns keep their
    // alignment.
    codePreview = new QPlainTextEdit(this);
    codePreview->setObjectName("codePreview");
    codePreview->setReadOnly(true);
    codePreview->setLineWrapMode(QPlainTextEdit::NoWrap);
    codePreview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    codePreview->setMinimumSize(560, 160);

    auto* form = new QFormLayout;
    form->addRow(tr("Format"), format);
    form->addRow(tr("Octets"), layout);
    form->addRow(tr("Taille"), sizeRow);
    form->addRow(tr("Nom"), name);
    form->addRow(QString(), progmem);
    form->addRow(tr("Échelle (PNG)"), scale);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonTexts(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    okReason = reasonLabel(this, "okReason");
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(new QLabel(tr("Aperçu du code"), this));
    top->addWidget(codePreview);
    top->addLayout(besideButtons(okReason, buttons));

    // Connected after every control has its value, so setup fires nothing. The call at the end
    // sets the first enabled states, reason and preview.
    for (QComboBox* box : {format, layout})
        connect(box, &QComboBox::currentIndexChanged, this, &ExportDialog::formatChanged);
    connect(name, &QLineEdit::textChanged, this, &ExportDialog::formatChanged);
    connect(progmem, &QCheckBox::toggled, this, &ExportDialog::formatChanged);
    for (QSpinBox* box : {scale, frameWidth, frameHeight})
        connect(box, &QSpinBox::valueChanged, this, &ExportDialog::formatChanged);
    formatChanged();
}

// Enables only the controls the chosen kind uses: layout for C arrays and raw bytes, name and
// PROGMEM for C arrays and XBM, scale for PNG, and frame size where holdsFrames allows. It then
// checks the options and redraws the preview.
void ExportDialog::formatChanged() {
    const OutputOptions o = options();
    const bool cArray = o.kind == FileKind::CArray;
    layout->setEnabled(cArray || o.kind == FileKind::Raw);
    name->setEnabled(cArray || o.kind == FileKind::Xbm);
    progmem->setEnabled(cArray || o.kind == FileKind::Xbm);
    scale->setEnabled(o.kind == FileKind::Png);
    frameWidth->setEnabled(holdsFrames(o.kind));
    frameHeight->setEnabled(holdsFrames(o.kind));
    // why depends on name->isEnabled, so the enabled states must be set above first. Otherwise a
    // name left over from a C array would block a PNG export.
    const QString reason = why(o);
    okReason->setText(reason);
    okReason->setVisible(!reason.isEmpty());
    buttons->button(QDialogButtonBox::Ok)->setEnabled(reason.isEmpty());
    showCode(o);
}

// Takes the options by value so that the name can be replaced. An empty or invalid name falls back
// to CArrayOptions' default name, so a preview still draws while OK is greyed out.
void ExportDialog::showCode(OutputOptions o) {
    // Text as it will be written; the start of a binary file in hex.
    if (o.name.empty() || !why(o).isEmpty()) o.name = CArrayOptions{}.name;
    constexpr int kShownLines = 40;
    QString shown;
    // C arrays and XBM show their first 40 lines, plus an ellipsis line when there are more. Other
    // kinds show the byte count, then up to 40 rows of 16 spaced hex bytes, that is the first 640
    // bytes.
    if (o.kind == FileKind::CArray || o.kind == FileKind::Xbm) {
        const QStringList lines = QString::fromStdString(outputBytes(current_, o)).split(QLatin1Char('\n'));
        shown = lines.mid(0, kShownLines).join(QLatin1Char('\n'));
        if (lines.size() > kShownLines) shown += QStringLiteral("\n…");
    } else {
        const QByteArray bytes = QByteArray::fromStdString(outputBytes(current_, o));
        // The %n form lets the translation choose singular or plural from the count.
        shown = tr("%n octets", nullptr, static_cast<int>(bytes.size())) + QLatin1Char('\n');
        for (qsizetype at = 0; at < bytes.size() && at < 16 * kShownLines; at += 16)
            shown += QString::fromLatin1(bytes.mid(at, 16).toHex(' ')) + QLatin1Char('\n');
    }
    codePreview->setPlainText(shown);
}

QString ExportDialog::why(const OutputOptions& o) const {
    // Empty: named from the file, as convert does.
    return name->isEnabled() && !o.name.empty() ? cNameMessage(o.name) : QString();
}

// Reads every control into a fresh OutputOptions. A -1 from an empty format combo is clamped to
// row 0, and the name is trimmed, so spaces alone count as no name.
OutputOptions ExportDialog::options() const {
    const ExportFormat& f = kFormats[std::max(0, format->currentIndex())];
    OutputOptions o;
    o.kind = f.kind;
    o.glass = f.glass;
    o.layout = valueAt(kLayouts, layout->currentIndex());
    o.name = name->text().trimmed().toStdString();
    o.progmem = progmem->isChecked();
    o.scale = scale->value();
    o.size = {frameWidth->value(), frameHeight->value()};
    return o;
}

// Static: works from the options alone through formatIndex, so PNG with glass gives the sixth row
// and "png".
QString ExportDialog::extension(const OutputOptions& options) {
    return QString::fromUtf8(kFormats[formatIndex(options)].extension);
}

// Returns the shown filter and the raw patterns joined by '|'. For the C array row this is
// "Tableau C (*.h *.c)|*.h;*.c" before translation.
QString ExportDialog::filter(const OutputOptions& options) {
    const ExportFormat& f = kFormats[formatIndex(options)];
    const QString patterns = QString::fromLatin1(f.patterns);
    // Words translated, patterns never.
    const QString shown = QString(patterns).replace(QLatin1Char(';'), QLatin1Char(' '));
    return tr("%1 (%2)").arg(tr(f.filterName), shown) + QLatin1Char('|') + patterns;
}

// The caller's options are replaced only on acceptance. On cancel they stay as they were and the
// result is false.
bool QtPictureDialogs::importOptions(QWidget* parent, OpenedPicture& source,
                                     const PixelGrid& current, PictureInputOptions& options) {
    ImportDialog dialog(parent, source, current, options);
    if (dialog.exec() != QDialog::Accepted) return false;
    options = dialog.options();
    return true;
}

// As with import, the options change only when the dialog is accepted.
bool QtPictureDialogs::exportOptions(QWidget* parent, const PixelGrid& current, OutputOptions& options) {
    ExportDialog dialog(parent, options, current);
    if (dialog.exec() != QDialog::Accepted) return false;
    options = dialog.options();
    return true;
}

}  // namespace vitrolux
