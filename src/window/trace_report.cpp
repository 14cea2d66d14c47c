/*
 * Hooks a trace's failure callback so that a mid-run stop is reported twice. A flushed line goes
 * to `errors` at once. An error box follows, queued to the window's event loop, so it never opens
 * inside the trace writer's call.
 */
#include "window/trace_report.h"

#include <QMetaObject>
#include <QPointer>

#include "window/form1.h"
#include "lcdlink/vcd_trace.h"

namespace vitrolux {

void reportTraceFailures(VcdTrace& trace, const std::string& path, TForm1& form,
                         std::FILE* errors) {
    // Becomes null if the form is destroyed, so later failures skip the box.
    QPointer<TForm1> window(&form);
    trace.setFailureListener([window, path, errors](const std::string& what) {
        std::fprintf(errors, "vitrolux: --trace %s: %s; the trace stops here\n", path.c_str(),
                     what.c_str());
        // Flushed so the line is out even if the program ends before the stream's buffer would be.
        std::fflush(errors);
        if (window == nullptr) return;
        const QString text = TForm1::tr("La trace des lignes %1 s'est arrêtée (%2) : elle garde ce "
                                         "qui a été écrit jusqu'ici, et le programme continue")
                                 .arg(QString::fromStdString(path), QString::fromStdString(what));
        // Queued with the window as context, so the box waits until the listener and the link
        // action that caused it have returned.
        QMetaObject::invokeMethod(
            window,
            [window, text] {
                // Checked again because the window may be gone by the time the loop runs this.
                if (window != nullptr) window->services().showError(window, text);
            },
            Qt::QueuedConnection);
    });
}

}  // namespace vitrolux
