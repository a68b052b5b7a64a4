// GoogleTest main of the form-fit test: the offscreen platform with one
// screen of 1024 x 768 at 96 dots per inch, whatever the environment asks
// for, so that the forms are laid out as on the screen the program is made
// for.
#include <QApplication>
#include <QByteArray>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + KOVALDI_SCREEN_CONFIG);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
