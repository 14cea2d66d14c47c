// Any bytes as a ".bmp" (and, for inputs starting with a zero byte, as an
// ".ico"): the import either fails with one of its messages or gives a grid
// of 0 and 1 cells, without crashing, leaking or allocating wildly.
#include <QCoreApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "image/bitmap_import.h"

#include "fuzz_check.h"

using namespace vitrolux;

namespace {

void check(bool condition, const char* what) { fuzzCheck(condition, "bmp_import_fuzz", what); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Plug-ins (the icon reader) are found through the application object.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const PictureKind kind = size > 0 && data[0] == 0 ? PictureKind::Icon : PictureKind::Bitmap;
    const PictureImport result = importPictureBytes(bytes, kind, QStringLiteral("fuzz.bmp"));

    if (!result.ok()) {
        check(kind == PictureKind::Bitmap, "an icon never fails");
        check(result.error == ImportError::BadBitmap || result.error == ImportError::StreamRead,
              "a bitmap from bytes fails only on its header or its data");
        check(!result.errorText.isEmpty(), "a failure has a message");
        return 0;
    }
    int dark = 0;
    for (const std::int32_t cell : result.grid) {
        check(cell == 0 || cell == 1, "every imported cell is 0 or 1");
        dark += cell;
    }
    if (result.twoLevel.isNull()) check(dark == 0, "an empty bitmap gives a light grid");
    else check(result.twoLevel.depth() == 1, "Image1 ends with one bit a pixel");
    return 0;
}
