#include "app/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Qt's Russian texts for the windows. The command line's help and errors stay English,
// like the options' own descriptions beside them: whether they are read before or after
// this is installed then changes nothing.
class WindowTexts : public QTranslator {
  public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        if (qstrcmp(context, "QCommandLineParser") == 0) {
            return {};
        }
        return QTranslator::translate(context, sourceText, disambiguation, n);
    }
};

}  // namespace

QString QtTranslationFile() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm");
}

bool InstallQtTranslation(QCoreApplication& application) {
    auto* translator = new WindowTexts(&application);
    if (!translator->load(QtTranslationFile()) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}
