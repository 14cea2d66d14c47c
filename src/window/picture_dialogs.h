// The import dialog (options of convert with a live preview of the result
// beside the current picture) and the export dialog (what convert writes
// and how), behind a small interface so that tests choose without a real
// dialog; the dialogs themselves are tested on their own.
#pragma once

#include <QDialog>

#include "convert/picture_steps.h"
#include "image/picture_sink.h"
#include "image/picture_source.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QDialogButtonBox;

namespace vitrolux {

class PictureDialogs {
public:
    virtual ~PictureDialogs() = default;
    // Options for turning `source` into pixels, starting from `options`;
    // on OK they land in `options` and the result is true.
    virtual bool importOptions(QWidget* parent, OpenedPicture& source, const PixelGrid& current,
                               PictureInputOptions& options) = 0;
    // What to write for the firmware, starting from `options`.
    virtual bool exportOptions(QWidget* parent, const PixelGrid& current, OutputOptions& options) = 0;
};

class QtPictureDialogs : public PictureDialogs {
public:
    bool importOptions(QWidget* parent, OpenedPicture& source, const PixelGrid& current,
                       PictureInputOptions& options) override;
    bool exportOptions(QWidget* parent, const PixelGrid& current, OutputOptions& options) override;
};

// The 84 x 48 picture as the grid colours it, each pixel `scale` wide.
QImage gridPreview(const PixelGrid& grid, int scale);

class ImportDialog : public QDialog {
    Q_OBJECT
public:
    ImportDialog(QWidget* parent, OpenedPicture& source, const PixelGrid& current,
                 const PictureInputOptions& options);

    const PictureInputOptions& options() const { return options_; }
    // The pixels that OK would give, shown beside the current picture.
    const PixelGrid& preview() const { return preview_; }
    // Why the picture cannot be read; empty when it can.
    const QString& error() const { return error_; }

    QSpinBox* threshold = nullptr;
    QComboBox* dither = nullptr;
    QComboBox* placement = nullptr;
    QComboBox* rotation = nullptr;
    QComboBox* flip = nullptr;
    QCheckBox* invert = nullptr;
    QComboBox* layout = nullptr;
    // The common sizes and layouts that a foreign array's length fits,
    // shown when it fits several.
    QComboBox* shape = nullptr;
    QLabel* currentView = nullptr;
    QLabel* previewView = nullptr;
    // Why the picture cannot be taken, beside the greyed-out OK.
    QLabel* errorLabel = nullptr;
    QDialogButtonBox* buttons = nullptr;

private:
    void optionsChanged();
    // The shape and the layout chosen in one follow each other.
    void shapeChosen(int index);
    void layoutChosen(int index);
    OpenedPicture& source_;
    std::vector<ArrayShape> shapes_;
    PictureInputOptions options_;
    PixelGrid preview_{};
    QString error_;
};

class ExportDialog : public QDialog {
    Q_OBJECT
public:
    // `current` is the picture the code preview shows.
    ExportDialog(QWidget* parent, const OutputOptions& options, const PixelGrid& current = PixelGrid{});

    OutputOptions options() const;
    // The extension (without the dot) and the file dialog's filter for the
    // chosen kind.
    static QString extension(const OutputOptions& options);
    static QString filter(const OutputOptions& options);

    QComboBox* format = nullptr;
    QComboBox* layout = nullptr;
    QLineEdit* name = nullptr;
    QCheckBox* progmem = nullptr;
    QSpinBox* scale = nullptr;
    // The frame written to a C array or .bin: the picture's top left.
    QSpinBox* frameWidth = nullptr;
    QSpinBox* frameHeight = nullptr;
    // The start of what will be written, for the kinds written as text.
    QPlainTextEdit* codePreview = nullptr;
    QDialogButtonBox* buttons = nullptr;
    // Why OK is greyed out; hidden while it is not.
    QLabel* okReason = nullptr;

private:
    void formatChanged();
    void showCode(OutputOptions o);
    // Why OK cannot be pressed with these options; empty when it can.
    QString why(const OutputOptions& o) const;
    PixelGrid current_;
};

}  // namespace vitrolux
