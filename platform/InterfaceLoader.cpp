/*
 * Loads a named .ui file from the resources, using a QUiLoader subclass that can also build
 * ColorWell widgets. Widgets flagged "separateWindow" become top-level windows. Every failure is
 * both logged as a warning and added to the loader's error list.
 */
#include "platform/InterfaceLoader.h"

#include "platform/ColorWell.h"

#include <QFile>
#include <QUiLoader>
#include <QtDebug>

namespace {

// Qt's loader knows its own widgets only; our controls that interface files hold are made here.
class LayerLoader : public QUiLoader {
    Q_OBJECT
public:
    // Only "ColorWell" is built here, with the object name the file gives; every other class goes
    // to Qt's own loader.
    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override {
        if (className == QLatin1String("ColorWell")) {
            auto* well = new ColorWell(QRect(), parent);
            well->setObjectName(name);
            return well;
        }
        return QUiLoader::createWidget(className, parent, name);
    }
};

} // namespace

InterfaceLoader::InterfaceLoader(QString name) : m_name(std::move(name)) {}

QWidget* InterfaceLoader::load(QWidget* parent) {
    QFile file(QStringLiteral(":/ui/%1").arg(fileName()));
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("%1: no such interface file").arg(fileName()));
        return nullptr;
    }
    LayerLoader loader;
    // m_root is set even when loading fails, so outlet() then finds nothing and records a
    // missing-outlet error.
    m_root = loader.load(&file, parent);
    if (!m_root) {
        fail(QStringLiteral("%1: cannot be loaded: %2").arg(fileName(), loader.errorString()));
        return nullptr;
    }
    for (QWidget* widget : m_root->findChildren<QWidget*>()) {
        // Widgets that are already windows keep their flags. setWindowFlags replaces the whole set
        // with Qt::Window alone.
        if (widget->property("separateWindow").toBool() && !widget->isWindow())
            widget->setWindowFlags(Qt::Window);
    }
    return m_root;
}

void InterfaceLoader::missingOutlet(const QString& objectName, const char* className) {
    fail(QStringLiteral("%1: no outlet '%2' of class %3").arg(fileName(), objectName, QLatin1String(className)));
}

void InterfaceLoader::fail(const QString& error) {
    m_errors.append(error);
    qWarning().noquote() << error;
}

#include "InterfaceLoader.moc"
