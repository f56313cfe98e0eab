#include <QCoreApplication>
#include <gtest/gtest.h>

// The timer's tests need an event loop but no screen.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
