#include "platform/Images.h"

#include <QFile>
#include <QImage>
#include <QtTest>

// Every image the application asks for by name is compiled in and readable.
class ResourcesTest : public QObject {
    Q_OBJECT
private slots:
    void namedImagesLoad_data();
    void namedImagesLoad();
    void missingImageIsNull();
    void mainInterfaceFileIsCompiledIn();
};

void ResourcesTest::namedImagesLoad_data() {
    QTest::addColumn<QString>("name");
    for (const char* name :
         {"lamps_symbol", "lamps_symbol-white", "bulb", "bar", "bar2", "unreachable", "pref-connect-dot-off",
          "red-pref-connect-dot-off", "color-hs.tiff", "color-ct.tiff", "color-picker@2x.png", "bulb.png"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void ResourcesTest::namedImagesLoad() {
    QFETCH(QString, name);
    QVERIFY(!Images::resourcePath(name).isEmpty());
    const QPixmap image = Images::image(name);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() > 0 && image.height() > 0);
}

void ResourcesTest::missingImageIsNull() {
    QTest::ignoreMessage(QtWarningMsg, "No image named no-such-image");
    QVERIFY(Images::image("no-such-image").isNull());
    QVERIFY(Images::resourcePath("").isEmpty());
}

void ResourcesTest::mainInterfaceFileIsCompiledIn() {
    QVERIFY(QFile(":/ui/MainMenu.ui").exists());
}

QTEST_MAIN(ResourcesTest)
#include "tst_resources.moc"
