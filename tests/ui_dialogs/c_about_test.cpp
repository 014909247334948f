// The about box and the splash: their size, their place, the click that
// closes them.
#include "c_about.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

class AboutTest : public QObject {
    Q_OBJECT
private slots:
    // Without an owner the about box acts as a splash: it takes the picture's 500×400 size, has no
    // frame, is centred on the primary screen and is not modal.
    void SplashIsThePicturesSizeCentredOnTheDisplayAndWithoutCaption() {
        CAbout splash;
        splash.show();
        QCOMPARE(splash.size(), QSize(500, 400));
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(splash.frameGeometry().center(), QGuiApplication::primaryScreen()->geometry().center());
        QVERIFY(!splash.isModal());
    }

    void AboutBoxIsCentredOverItsOwnerAndOnlyALeftClickClosesIt() {
        QWidget owner;
        owner.setGeometry(40, 60, 700, 420);
        owner.show();
        CAbout about(&owner);
        // The checks run from a zero-delay timer, so they execute inside exec()'s own event loop;
        // the right click must leave the box open, and the left click must accept it so that
        // exec() returns Accepted.
        QTimer::singleShot(0, &about, [&about, &owner] {
            QTest::mouseClick(&about, Qt::RightButton, {}, QPoint(10, 10));
            QVERIFY(about.isVisible());
            QCOMPARE(about.frameGeometry().center(), owner.frameGeometry().center());
            QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(10, 10));
        });
        // If the left click never closes the box, this rejects it after five seconds, so the
        // comparison fails instead of the test hanging.
        QTimer::singleShot(5000, &about, &QDialog::reject);
        QCOMPARE(about.exec(), int(QDialog::Accepted));
    }

    void PictureIsPainted() {
        CAbout about;
        const QImage shot = about.grab().toImage();
        QCOMPARE(shot.size(), QSize(500, 400));
        // Not a blank window: the target's patches give many colours.
        QSet<QRgb> colours;
        // Samples every 7th pixel of row 120 from x 60 up to 439, which is 55 samples; more than
        // 20 distinct colours means the picture was really drawn.
        for (int x = 60; x < 440; x += 7) colours.insert(shot.pixel(x, 120));
        QVERIFY(colours.size() > 20);
    }
};

QTEST_MAIN(AboutTest)
#include "c_about_test.moc"
