// The window icon: compiled into the program, registered before any form is
// built, a 48x48 32-bit bitmap icon.
#include "form/hot_wire_ui.hpp"
#include "tests/form/window/form_app.hpp"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QtEndian>

#include <gtest/gtest.h>

namespace plumex::form::test {
namespace {

const char* const kIconPath = ":/icons/Corvane_logo.ico";

TEST(FormIcon, RegisteredWithoutAnyApplicationOrForm)
{
    // Including the form's header registered the resources at start-up.
    EXPECT_TRUE(QFile::exists(QString::fromLatin1(kIconPath)));
    EXPECT_EQ(QDir(QStringLiteral(":/icons")).entryList(), QStringList{QStringLiteral("Corvane_logo.ico")});
}

TEST(FormIcon, IsOne48PixelBitmapWithAlpha)
{
    QFile file(QString::fromLatin1(kIconPath));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray ico = file.readAll();
    ASSERT_EQ(ico.size(), 9662);
    const auto* d = reinterpret_cast<const uchar*>(ico.constData());
    EXPECT_EQ(qFromLittleEndian<quint16>(d + 0), 0); // reserved
    EXPECT_EQ(qFromLittleEndian<quint16>(d + 2), 1); // icon, not cursor
    EXPECT_EQ(qFromLittleEndian<quint16>(d + 4), 1); // one image
    EXPECT_EQ(d[6], 48);
    EXPECT_EQ(d[7], 48);
    EXPECT_EQ(qFromLittleEndian<quint16>(d + 12), 32); // bits per pixel
    const quint32 offset = qFromLittleEndian<quint32>(d + 18);
    ASSERT_LT(offset + 16, quint32(ico.size()));
    EXPECT_EQ(qFromLittleEndian<quint32>(d + offset), 40u) << "a bitmap header, not a PNG";
    EXPECT_EQ(qFromLittleEndian<qint32>(d + offset + 4), 48);
    EXPECT_EQ(qFromLittleEndian<qint32>(d + offset + 8), 96); // colour and mask rows
}

TEST(FormIcon, WindowShowsIt)
{
    auto form = newForm();
    const QIcon icon = form->windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_FALSE(icon.pixmap(48, 48).isNull());
    const QImage image = icon.pixmap(48, 48).toImage();
    EXPECT_EQ(image.size(), QSize(48, 48));
    EXPECT_TRUE(image.hasAlphaChannel());
}

} // namespace
} // namespace plumex::form::test
