// Print settings: stored text forms of margins, fonts and colours, unit conversion, and the
// "Printer" section read and written through the settings store.

#include "base/config.h"
#include "output/printdialogmodel.h"
#include "output/printsettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Each case has a name (letters, digits, underscores) that names its test, and prints as its
// input text: CTest lists a case by both, so neither may hold bytes that change between runs.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

struct MarginCase {
    const char *name;
    const char *text;
    std::array<double, 4> expected;
};

void PrintTo(const MarginCase &c, std::ostream *os)
{
    *os << '"' << c.text << '"';
}

class MarginsRead : public ::testing::TestWithParam<MarginCase>
{};

TEST_P(MarginsRead, ReadsEachValueOrZero)
{
    const std::array<double, 4> m = MarginsFromSetting(QString::fromLatin1(GetParam().text));
    for (size_t i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(m[i], GetParam().expected[i]) << GetParam().text << " margin " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MarginsRead,
    ::testing::Values(MarginCase{"DecimalPoints", "0.750;0.500;1.000;0.500", {0.75, 0.5, 1.0, 0.5}},
                      MarginCase{"DecimalCommas", "0,750;0,500;1,000;0,500", {0.75, 0.5, 1.0, 0.5}},
                      MarginCase{"BadAndMissingValues", "1;x;2", {1, 0, 2, 0}}, MarginCase{"Empty", "", {0, 0, 0, 0}},
                      MarginCase{"NeverNonFinite", "nan;inf;1e999;2.5", {0, 0, 0, 2.5}},
                      MarginCase{"BlanksAndAFifthValue", " 0.25 ; 0.5;0.75;1;9", {0.25, 0.5, 0.75, 1}}),
    CaseName<MarginCase>);

TEST(Margins, WrittenWithPointWhateverTheLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = MarginsToSetting({0.75, 0.5, 1.0, 1.0 / 3.0});
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(text, QStringLiteral("0.750;0.500;1.000;0.333"));
}

TEST(Margins, CentimetresToInchesUsesTheStoredFactor)
{
    tPrintSettings s;
    s.Inches = false;
    s.Margins = {1.27, 1.27, 1.27, 2.54};
    ASSERT_TRUE(ConvertMarginUnit(s, true));
    EXPECT_TRUE(s.Inches);
    EXPECT_LT(s.Margins[0], 0.5); // 1.27 × 0.393696 = 0.49999…
    EXPECT_EQ(MarginText(s.Margins[0]), QStringLiteral("0.500"));
    EXPECT_EQ(MarginText(s.Margins[3]), QStringLiteral("1.000"));
    EXPECT_FALSE(ConvertMarginUnit(s, true)) << "no second conversion in the same unit";
    ASSERT_TRUE(ConvertMarginUnit(s, false));
    EXPECT_NEAR(s.Margins[0], 1.27, 1e-4) << "the two factors are not exact inverses";
}

TEST(Fonts, StoredFormRoundTrips)
{
    const tFontRec arial{QStringLiteral("Arial"), 10, fsBold | fsItalic, 0x000000FF};
    EXPECT_EQ(FontToSetting(arial), QStringLiteral("Arial,10,[B,I],000000FF"));
    EXPECT_EQ(FontFromSetting(FontToSetting(arial), tFontRec{}), arial);

    const tFontRec all{QStringLiteral("Lucida Console"), 12, fsBold | fsItalic | fsUnderline | fsStrikeOut, 0x00F0CAA6};
    EXPECT_EQ(FontToSetting(all), QStringLiteral("Lucida Console,12,[B,I,S,U],00F0CAA6"));
    EXPECT_EQ(FontFromSetting(FontToSetting(all), tFontRec{}), all);

    const tFontRec percent{QStringLiteral("50%2 Sans %1"), 8, 0, 0x00000080};
    EXPECT_EQ(FontToSetting(percent), QStringLiteral("50%2 Sans %1,8,[],00000080"));
    EXPECT_EQ(FontDescription(percent), QStringLiteral("50%2 Sans %1 8 pt Maroon"));
}

struct FontCase {
    const char *name;
    const char *text;
    tFontRec expected;
};

void PrintTo(const FontCase &c, std::ostream *os)
{
    *os << '"' << c.text << '"';
}

class FontsRead : public ::testing::TestWithParam<FontCase>
{};

TEST_P(FontsRead, FallsBackFieldByField)
{
    const tFontRec fallback{QStringLiteral("Tahoma"), 9, 0, 0x00000000};
    EXPECT_EQ(FontFromSetting(QString::fromLatin1(GetParam().text), fallback), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FontsRead,
    ::testing::Values(
        FontCase{"LowerCaseStylesHashColour",
                 "Arial,10,[b,u],#00FF00",
                 {QStringLiteral("Arial"), 10, fsBold | fsUnderline, 0x0000FF00}},
        FontCase{"DollarColourTrailingJunk", "Arial,10,[],$FF0000zz", {QStringLiteral("Arial"), 10, 0, 0x00FF0000}},
        FontCase{"ColourNotHex", "Arial,10,[S],nothex", {QStringLiteral("Arial"), 10, fsStrikeOut, 0}},
        FontCase{"ColourMissing", "Arial,10,[I]", {QStringLiteral("Arial"), 10, fsItalic, 0}},
        FontCase{"ColourTooLong", "Arial,10,[B],1234567890", {QStringLiteral("Arial"), 10, fsBold, 0}},
        FontCase{"SizeNotANumber", "Arial,ten,[B],000000FF", {QStringLiteral("Arial"), 9, fsBold, 0x000000FF}},
        FontCase{"SizeZero", "Arial,0,[],0", {QStringLiteral("Arial"), 9, 0, 0}},
        FontCase{"SizeHuge", "Arial,99999,[],0", {QStringLiteral("Arial"), kMaxFontPoints, 0, 0}},
        FontCase{"SizeNegative", "Arial,-8,[],0", {QStringLiteral("Arial"), -8, 0, 0}},
        FontCase{"NameMissing", ",12,[B],0", {QStringLiteral("Tahoma"), 12, fsBold, 0}},
        FontCase{"Empty", "", {QStringLiteral("Tahoma"), 9, 0, 0}}),
    CaseName<FontCase>);

TEST(Fonts, DescriptionNamesStylesAndColour)
{
    EXPECT_EQ(FontDescription({QStringLiteral("Tahoma"), 9, 0, 0}), QStringLiteral("Tahoma 9 pt Black"));
    EXPECT_EQ(
        FontDescription({QStringLiteral("Arial"), -10, fsUnderline | fsBold | fsStrikeOut | fsItalic, 0x00123456}),
        QStringLiteral("Arial 10 pt Bold Italic Strikeout Underline Custom"));
}

TEST(Colors, NamesAndQtConversion)
{
    EXPECT_EQ(PrintColorName(0x00FF0000), QStringLiteral("Blue"));
    EXPECT_EQ(PrintColorName(0x00A4A0A0), QStringLiteral("MedGray"));
    EXPECT_EQ(PrintColorName(0x00FFFFFF), QStringLiteral("White"));
    EXPECT_EQ(PrintColorName(0x00FF0001), QStringLiteral("Custom"));
    EXPECT_EQ(ToQColor(0x00FF0000), QColor(0, 0, 255));
    EXPECT_EQ(ToQColor(0x000000FF), QColor(255, 0, 0));
    EXPECT_EQ(FromQColor(QColor(0x12, 0x34, 0x56)), 0x00563412u);
}

TEST(Colors, StoredColourReadsNumbersAndNames)
{
    tColorValue c = 7;
    EXPECT_TRUE(ReadColorSetting(QStringLiteral("16711680"), c));
    EXPECT_EQ(c, 0x00FF0000u);
    EXPECT_TRUE(ReadColorSetting(QStringLiteral("$0000FF"), c));
    EXPECT_EQ(c, 0x000000FFu);
    EXPECT_TRUE(ReadColorSetting(QStringLiteral("skyblue"), c));
    EXPECT_EQ(c, 0x00F0CAA6u);
    c = 7;
    EXPECT_FALSE(ReadColorSetting(QStringLiteral("mauve"), c));
    EXPECT_FALSE(ReadColorSetting(QString(), c));
    EXPECT_FALSE(ReadColorSetting(QStringLiteral("99999999999"), c));
    EXPECT_EQ(c, 7u);
}

// ---------------------------------------------------------------------------------------------

class PrinterSection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("settings/dodoruvo.ini"));
    }
    QByteArray FileText() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString path;
    const QString printer = QStringLiteral("Office Laser");
};

TEST_F(PrinterSection, DefaultsLeaveNoKeys)
{
    {
        tConfig config(path);
        config.WriteText(QStringLiteral("dodoruvo"), QStringLiteral("Keep"), QString(), QStringLiteral("1"));
        tPrintSettings s;
        LoadPrintSettings(config, s, printer);
        EXPECT_EQ(s.PrinterID, printer);
        SavePrintSettings(config, s, printer);
        EXPECT_TRUE(config.SectionKeys(PrintSettingsSection()).isEmpty());
        EXPECT_TRUE(config.Flush());
    }
    EXPECT_FALSE(FileText().contains("[Printer]")) << FileText().constData();
}

TEST_F(PrinterSection, ChangedSettingsRoundTrip)
{
    tPrintSettings s = DefaultPrintSettings();
    s.PrinterID = QStringLiteral("Upstairs Inkjet");
    s.Inches = false;
    s.Margins = {1.5, 2.0, 2.5, 1.0};
    s.ForceBW = true;
    s.Portrait = false;
    s.LinesAround = false;
    s.VertLines = false;
    s.HorzLines = 0;
    s.HdgLines = false;
    s.MainFont = {QStringLiteral("Arial"), 10, fsBold | fsItalic, 0x000000FF};
    s.ColHdgFont = {QStringLiteral("Arial"), 8, fsBold, 0x00FFFF00};
    s.ColHdgBack = 0x00000000;
    s.FromPage = 3; // never stored
    s.ToPage = 4;
    {
        tConfig config(path);
        SavePrintSettings(config, s, printer);
        EXPECT_EQ(config.ReadText(PrintSettingsSection(), QStringLiteral("MainFont"), QString()),
                  QStringLiteral("Arial,10,[B,I],000000FF"));
        EXPECT_EQ(config.ReadText(PrintSettingsSection(), QStringLiteral("Margins"), QString()),
                  QStringLiteral("1.500;2.000;2.500;1.000"));
        config.Flush();
    }
    tConfig again(path);
    tPrintSettings back;
    LoadPrintSettings(again, back, printer);
    tPrintSettings expected = s;
    expected.FromPage = 0;
    expected.ToPage = 0;
    EXPECT_EQ(back, expected);
}

TEST_F(PrinterSection, UnreadableValuesFallBackOneByOne)
{
    QDir().mkpath(dir.filePath(QStringLiteral("settings")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Printer]\r\nMargins=0,750;oops\r\nMainFont=Arial,11,[I],xyz\r\nColHdgBack=mauve\r\n"
            "HorzLines=many\r\n");
    f.close();
    tConfig config(path);
    tPrintSettings s;
    LoadPrintSettings(config, s, printer);
    EXPECT_EQ(s.PrinterID, printer);
    EXPECT_DOUBLE_EQ(s.Margins[0], 0.75);
    EXPECT_DOUBLE_EQ(s.Margins[1], 0.0);
    EXPECT_DOUBLE_EQ(s.Margins[3], 0.0);
    EXPECT_EQ(s.MainFont, (tFontRec{QStringLiteral("Arial"), 11, fsItalic, 0}));
    EXPECT_EQ(s.ColHdgBack, kDefaultColHdgBack);
    EXPECT_EQ(s.HorzLines, 5);
    EXPECT_EQ(s.ColHdgFont, DefaultPrintSettings().ColHdgFont);
}

// ---------------------------------------------------------------------------------------------
// The dialog's editing rules

TEST(PrintDialogModel, AllMarginsEqualFollowsTheOpenedMargins)
{
    tPrintSettings s;
    EXPECT_TRUE(tPrintDialogModel(s, 3).AllMarginsEqual());
    s.Margins[mTop] = 1.0;
    tPrintDialogModel model(s, 3);
    EXPECT_FALSE(model.AllMarginsEqual());
    model.SetAllMarginsEqual(true, QStringLiteral("0.8"));
    for (double m : model.Settings().Margins)
        EXPECT_DOUBLE_EQ(m, 0.8);
    model.SetAllMarginsEqual(false, QStringLiteral("0.6"));
    model.LeftMarginEdited(QStringLiteral("0.4"));
    EXPECT_DOUBLE_EQ(model.Settings().Margins[mLeft], 0.4);
    EXPECT_DOUBLE_EQ(model.Settings().Margins[mRight], 0.8) << "unchecked: the others stay";
}

TEST(PrintDialogModel, UnshowableMarginsResetToHalfAnInch)
{
    tPrintSettings s;
    s.Inches = false;
    s.Margins = {1.0, std::nan(""), 1.0, 1.0};
    tPrintDialogModel model(s, 1);
    EXPECT_TRUE(model.Settings().Inches);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(model.MarginEditText(i), QStringLiteral("0.500"));
    model.SetMarginText(mTop, QStringLiteral("500000000"));
    EXPECT_EQ(model.MarginEditText(mTop), QStringLiteral("500000000.000"));
    model.SetUnit(false); // 1.27e9 cannot be shown
    EXPECT_TRUE(model.Settings().Inches);
    EXPECT_EQ(model.MarginEditText(mTop), QStringLiteral("0.500"));
}

TEST(PrintDialogModel, ColourChoiceAndFontLimit)
{
    tPrintSettings s;
    s.ColHdgFont.Size = 14; // larger than the 9 pt body font
    tPrintDialogModel model(s, 2);
    EXPECT_EQ(model.Settings().ColHdgFont.Size, 9);
    model.SetBlackAndWhite(true);
    EXPECT_EQ(model.Settings().ColHdgBack, 0u);
    EXPECT_EQ(model.Settings().ColHdgFont.Color, 0x00FFFFFFu) << "heading text keeps its colour";
    model.SetBlackAndWhite(false);
    EXPECT_EQ(model.Settings().ColHdgBack, kDefaultColHdgBack);
}

TEST(PrintDialogModel, PageRange)
{
    tPrintDialogModel model(tPrintSettings{}, 7);
    EXPECT_EQ(model.Result().ToPage, 0) << "the entire report, however many pages the job finds";
    model.SetPageRange(false, QStringLiteral("3"), QStringLiteral("4"));
    EXPECT_EQ(model.Result().FromPage, 1);
    EXPECT_EQ(model.Result().ToPage, 0);
    model.SetPageRange(true, QStringLiteral(" 3"), QStringLiteral("4 pages"));
    EXPECT_EQ(model.Result().FromPage, 3);
    EXPECT_EQ(model.Result().ToPage, 4);
    model.SetPageRange(true, QStringLiteral("x"), QStringLiteral("0"));
    EXPECT_EQ(model.Result().FromPage, 1);
    EXPECT_EQ(model.Result().ToPage, 1);
}

} // namespace
