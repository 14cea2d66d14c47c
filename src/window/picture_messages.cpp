/*
 * Turns the English reasons written by the picture core into translated messages. A trailing
 * layout remark is split off first and translated on its own. The rest is matched whole against a
 * table of English patterns whose groups fill numbered slots in the French text, then against the
 * system's strerror texts; any other reason is wrapped as unreadable with its words kept.
 * pictureMessage puts the printable file name in front, and cNameMessage does the same for
 * problems with C names.
 */
#include "window/picture_messages.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>

#include "convert/c_array.h"
#include "replay/printable.h"

namespace vitrolux {

namespace {

// Must equal the context written in every QT_TRANSLATE_NOOP below. Otherwise translate finds no
// entry and returns the French source text.
constexpr const char* kContext = "PictureMessages";

// An English reason as the core writes it (a pattern, its numbers and
// words as groups) and its French text with %1, %2, … for the groups.
struct ReasonWords {
    const char* english;
    const char* french;
};

// Each English text is a regular expression matched against the whole reason, so its literal
// brackets, dots and braces are escaped. The first entry that matches is used.
const ReasonWords kReasons[] = {
    {"cannot be opened", QT_TRANSLATE_NOOP("PictureMessages", "impossible de l'ouvrir")},
    {"unknown extension \\.(.*); name what it holds with --from",
     QT_TRANSLATE_NOOP("PictureMessages", "l'extension .%1 ne dit pas ce qu'il contient")},
    {"unknown extension", QT_TRANSLATE_NOOP("PictureMessages", "extension inconnue")},
    {"no extension says what it holds; name it with --from",
     QT_TRANSLATE_NOOP("PictureMessages", "aucune extension ne dit ce qu'il contient")},
    {"not a valid bitmap \\(its headers, or data it cannot hold\\)",
     QT_TRANSLATE_NOOP("PictureMessages",
                       "image bitmap incorrecte (ses en-têtes, ou des données qu'elle ne peut contenir)")},
    {"shorter than a bitmap file header",
     QT_TRANSLATE_NOOP("PictureMessages", "plus court qu'un en-tête de fichier bitmap")},
    {"not a picture: (.+)", QT_TRANSLATE_NOOP("PictureMessages", "ce n'est pas une image lisible (%1)")},
    {"not a picture", QT_TRANSLATE_NOOP("PictureMessages", "ce n'est pas une image lisible")},
    {"more than (\\d+) frames", QT_TRANSLATE_NOOP("PictureMessages", "plus de %1 images")},
    {"more than (\\d+) MB", QT_TRANSLATE_NOOP("PictureMessages", "plus de %1 Mo")},
    {"too large to decode: (\\d+) x (\\d+) pixels take (\\d+) MB, more than the (\\d+) MB limit.*",
     QT_TRANSLATE_NOOP("PictureMessages",
                       "trop grande pour être décodée : %1 × %2 pixels occupent %3 Mo, plus que la "
                       "limite de %4 Mo")},
    {"shorter than a picture file \\((\\d+) bytes\\)",
     QT_TRANSLATE_NOOP("PictureMessages", "plus court qu'un fichier image (%1 octets)")},
    {"not a usable file name", QT_TRANSLATE_NOOP("PictureMessages", "nom de fichier inutilisable")},
    {"cannot be read \\(I/O error (\\d+)\\)",
     QT_TRANSLATE_NOOP("PictureMessages", "illisible (erreur d'entrée-sortie %1)")},
    {"is a named pipe \\(FIFO\\), not a regular file",
     QT_TRANSLATE_NOOP("PictureMessages", "c'est un tube nommé (FIFO), pas un fichier ordinaire")},
    {"is a device, not a regular file",
     QT_TRANSLATE_NOOP("PictureMessages", "c'est un périphérique, pas un fichier ordinaire")},
    {"is a socket, not a regular file",
     QT_TRANSLATE_NOOP("PictureMessages", "c'est une socket, pas un fichier ordinaire")},
    {"became shorter while it was read",
     QT_TRANSLATE_NOOP("PictureMessages", "il a raccourci pendant la lecture")},
    {"no such folder", QT_TRANSLATE_NOOP("PictureMessages", "dossier introuvable")},
    {"is a folder", QT_TRANSLATE_NOOP("PictureMessages", "c'est un dossier")},
    {"no space left on the disk", QT_TRANSLATE_NOOP("PictureMessages", "plus de place sur le disque")},
    {"file too large", QT_TRANSLATE_NOOP("PictureMessages", "fichier trop grand")},
    {"not a regular file \\(only regular files are replaced\\)",
     QT_TRANSLATE_NOOP("PictureMessages",
                       "ce n'est pas un fichier ordinaire (seuls ceux-là sont remplacés)")},
    {"cannot be written", QT_TRANSLATE_NOOP("PictureMessages", "impossible de l'écrire")},
    // C arrays, listings and raw frames; the layout follows (below).
    {"(\\d+) values where (\\d+) are needed",
     QT_TRANSLATE_NOOP("PictureMessages", "%1 valeurs là où il en faut %2")},
    {"value (\\d+) is not a byte: '(.*)'",
     QT_TRANSLATE_NOOP("PictureMessages", "la valeur %1 n'est pas un octet : « %2 »")},
    {"no '\\{' opens the array", QT_TRANSLATE_NOOP("PictureMessages", "aucune « { » n'ouvre le tableau")},
    {"no '\\}' closes the array", QT_TRANSLATE_NOOP("PictureMessages", "aucune « } » ne ferme le tableau")},
    {"(\\d+) bytes where (\\d+) are needed",
     QT_TRANSLATE_NOOP("PictureMessages", "%1 octets là où il en faut %2")},
    {"more than bytes where (\\d+) are needed",
     QT_TRANSLATE_NOOP("PictureMessages", "plus de %1 octets")},
};

// The system's reasons (strerror's English) that picture files meet.
struct SystemWords {
    int err;
    const char* french;
};

// Each code is compared through strerror's text at run time, so the match follows the wording of
// the running C library.
const SystemWords kSystemReasons[] = {
    {ENOENT, QT_TRANSLATE_NOOP("PictureMessages", "fichier introuvable")},
    {EACCES, QT_TRANSLATE_NOOP("PictureMessages", "accès refusé")},
    {EPERM, QT_TRANSLATE_NOOP("PictureMessages", "opération interdite")},
    {EISDIR, QT_TRANSLATE_NOOP("PictureMessages", "c'est un dossier")},
    {ENOTDIR, QT_TRANSLATE_NOOP("PictureMessages", "un élément du chemin n'est pas un dossier")},
    {ELOOP, QT_TRANSLATE_NOOP("PictureMessages", "trop de liens symboliques")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("PictureMessages", "nom trop long")},
    {EMFILE, QT_TRANSLATE_NOOP("PictureMessages", "trop de fichiers ouverts")},
    {ENFILE, QT_TRANSLATE_NOOP("PictureMessages", "trop de fichiers ouverts")},
    {EIO, QT_TRANSLATE_NOOP("PictureMessages", "erreur d'entrée-sortie")},
    {ENOSPC, QT_TRANSLATE_NOOP("PictureMessages", "plus de place sur le disque")},
    {EROFS, QT_TRANSLATE_NOOP("PictureMessages", "système de fichiers en lecture seule")},
    {ENOMEM, QT_TRANSLATE_NOOP("PictureMessages", "mémoire insuffisante")},
    {ENXIO, QT_TRANSLATE_NOOP("PictureMessages", "aucun périphérique derrière ce nom")},
};

// The layout that a byte count was judged in, and the command line's hint.
const QRegularExpression& layoutTail() {
    // Example: "12 values where 504 are needed (X layout, as the file records)" gives the inner
    // reason as group 1, X as group 2, and the record remark as group 3. The expression is built
    // once, on first use.
    static const QRegularExpression tail(
        QStringLiteral("^(.*) \\((\\S+) layout(; name the (?:array|file)'s layout with --in-layout|, as "
                       "the file records)?\\)$"));
    return tail;
}

QString translated(const char* text) { return QCoreApplication::translate(kContext, text); }

// %1 … %9 of `pattern` filled in one pass, so that a value holding a %
// is never filled again.
QString filled(const QString& pattern, const QStringList& values) {
    QString out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const int n = pattern[i] == QLatin1Char('%') && i + 1 < pattern.size() ? pattern[i + 1].digitValue() : -1;
        if (n >= 1 && n <= values.size()) {
            out += values[n - 1];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// Recurses on the part before the layout remark, so the inner reason still goes through the tables
// while the remark becomes "disposition X" plus its hint.
QString reasonText(const QString& reason) {
    if (const QRegularExpressionMatch m = layoutTail().match(reason); m.hasMatch()) {
        const QString layout = m.captured(2);
        QString tail = filled(translated(QT_TRANSLATE_NOOP("PictureMessages", "disposition %1")), {layout});
        // A leading ';' marks the --in-layout hint, and any other non-empty group is the remark
        // about what the file records.
        if (m.captured(3).startsWith(QLatin1Char(';')))
            tail += translated(QT_TRANSLATE_NOOP("PictureMessages",
                                                 " ; choisissez la disposition des octets dans l'import"));
        else if (!m.captured(3).isEmpty())
            tail += translated(QT_TRANSLATE_NOOP("PictureMessages", ", celle que le fichier indique"));
        return reasonText(m.captured(1)) + QStringLiteral(" (") + tail + QLatin1Char(')');
    }
    for (const ReasonWords& r : kReasons) {
        // anchoredPattern requires a full match, so "unknown extension" does not catch the longer
        // reason that names an extension.
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(QString::fromUtf8(r.english)));
        const QRegularExpressionMatch m = pattern.match(reason);
        if (!m.hasMatch()) continue;
        // capturedTexts starts with the whole match. Dropping it makes the first group fill %1.
        QStringList values = m.capturedTexts();
        values.removeFirst();
        return filled(translated(r.french), values);
    }
    for (const SystemWords& s : kSystemReasons)
        if (reason == QString::fromUtf8(std::strerror(s.err))) return translated(s.french);
    // A library's own words (Qt's, libpng's) stay as they said them.
    return filled(translated(QT_TRANSLATE_NOOP("PictureMessages", "illisible (%1)")), {reason});
}

}  // namespace

// Strips a leading "name: " that the core puts before its reasons; a line without that exact
// prefix is translated whole. Example: name "a.png" with line "a.png: is a folder" gives "c'est un
// dossier".
QString pictureReason(const std::string& name, const std::string& line) {
    const std::string prefix = name + ": ";
    const std::string reason = line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : line;
    return reasonText(QString::fromStdString(reason));
}

// Uses filled rather than QString::arg, so a % inside the file name or the reason is not expanded
// a second time.
QString pictureMessage(const std::string& name, const std::string& line) {
    return filled(translated(QT_TRANSLATE_NOOP("PictureMessages", "« %1 » : %2")),
                  {QString::fromStdString(printable(name)), pictureReason(name, line)});
}

// Empty when cNameProblem finds nothing, which ExportDialog::why takes to mean OK may be pressed.
// Two problems match by exact text and "is reserved" by prefix. Any other problem gets the general
// rule for C names.
QString cNameMessage(const std::string& name) {
    const std::string problem = cNameProblem(name);
    if (problem.empty()) return {};
    const char* text =
        problem == "is the program's entry point"
            ? QT_TRANSLATE_NOOP("PictureMessages",
                                "« %1 » est le point d'entrée du programme : choisissez un autre nom")
        : problem == "is a C or C++ keyword"
            ? QT_TRANSLATE_NOOP("PictureMessages", "« %1 » est un mot-clé du C ou du C++")
        : problem.rfind("is reserved", 0) == 0
            ? QT_TRANSLATE_NOOP("PictureMessages",
                                "« %1 » est réservé au compilateur (__ où que ce soit, ou _ suivi "
                                "d'une majuscule en tête)")
            : QT_TRANSLATE_NOOP("PictureMessages",
                                "« %1 » n'est pas un nom C : des lettres ASCII, des chiffres et _, sans "
                                "chiffre en tête");
    return filled(translated(text), {QString::fromStdString(printable(name))});
}

}  // namespace vitrolux
