/*
 * Maps each ImportError to its French message; None gives an empty string.
 */
#include "files/import_error_text.h"

namespace vitrolux {

std::string importErrorText(ImportError error, const std::string& fileName,
                            const std::string& extension) {
    switch (error) {
        case ImportError::None: return {};
        case ImportError::CannotOpen: return "Impossible d'ouvrir le fichier " + fileName;
        case ImportError::UnknownExtension:
            return "Extension de fichier graphique inconnue (." + extension + ")";
        case ImportError::BadBitmap: return "Image bitmap incorrecte";
        case ImportError::StreamRead: return "Erreur de lecture du flux";
    }
    // Reached only for a value outside the enumerators, which gives an empty message.
    return {};
}

}  // namespace vitrolux
