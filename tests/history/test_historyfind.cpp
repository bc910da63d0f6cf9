// The chooser's logic without its window: type-to-find, the tree of a folder of many games, the
// result text and the start of the updater for an empty folder.
#include "history/historyfind.h"
#include "history/qvhlist.h"
#include "history/stateabbrev.h"
#include "support/fixtures.h"
#include "support/many_histories.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

std::vector<tFindCandidate> SmallCandidates()
{
    return {{QStringLiteral("m%"), QStringLiteral("pb5")},  {QStringLiteral("ny"), QStringLiteral("ny03")},
            {QStringLiteral("ny"), QStringLiteral("ny06")}, {QStringLiteral("ny"), QStringLiteral("pb5")},
            {QStringLiteral("oh"), QStringLiteral("oh3")},  {QStringLiteral("can"), QStringLiteral("can649")},
            {QStringLiteral("oh"), QStringLiteral("6oh")}};
}

} // namespace

TEST(TypeToFind, KeysFindTheFirstGameByStateAndNameOrNameAlone)
{
    struct Case {
        const char *keys;
        const char *typed; // after the last key
        int found;         // of the last key
    } cases[] = {
        {"n", "n", 1},                         // state code "ny" + "ny03"
        {"ny", "ny", 1},   {"ny6", "ny06", 2}, // a 0 goes before a digit that follows a letter
        {"ny0", "", -1},                       // "ny00" and then "0" alone find nothing: cleared
        {"nyp", "nyp", 3},                     // the multi-state game listed under New York
        {"m%p", "p", 0},                       // "%" is no letter and ignored; "mp" fails, "p" alone finds pb5
        {"pb", "pb", 0},                       // the base name alone: the first such node in tree order
        {"o3", "", -1},                        // "o03" fails ("oh3" is not "o03"), "3" alone too
        {"oh6", "6", 6},                       // "oh06" finds nothing; the search restarts with "6" alone
        {"canx", "", -1},                      // "canx" fails, "x" fails: cleared
        {"CAN6", "6", 6},                      // typed as lower case; "can06" fails, "6" alone finds 6oh
        {"ny 3", "", -1},                      // a blank clears what was typed; "3" alone finds nothing
    };
    for (const Case &c : cases) {
        tTypeToFind find;
        int found = -1;
        for (const char *k = c.keys; *k; ++k)
            found = find.TypeKey(QLatin1Char(*k), SmallCandidates());
        EXPECT_EQ(found, c.found) << c.keys;
        EXPECT_EQ(find.Typed(), QString::fromLatin1(c.typed)) << c.keys;
    }
}

TEST(TypeToFind, BackspaceAndTheSearchLabels)
{
    tTypeToFind find;
    EXPECT_EQ(find.LabelText(), QStringLiteral("Type Filename Letters"));
    EXPECT_FALSE(find.ProgressShown());
    find.TypeKey(QLatin1Char('n'), SmallCandidates());
    find.TypeKey(QLatin1Char('y'), SmallCandidates());
    EXPECT_EQ(find.LabelText(), QStringLiteral("ny"));
    EXPECT_TRUE(find.ProgressShown());
    find.Backspace();
    EXPECT_EQ(find.Typed(), QStringLiteral("n"));
    // Typing on from there searches with the shortened text.
    EXPECT_EQ(find.TypeKey(QLatin1Char('y'), SmallCandidates()), 1);
    EXPECT_EQ(find.TypeKey(QLatin1Char('6'), SmallCandidates()), 2);
    EXPECT_EQ(find.Typed(), QStringLiteral("ny06"));
    for (int i = 0; i < 5; ++i) // one more than typed: nothing happens
        find.Backspace();
    EXPECT_EQ(find.LabelText(), QStringLiteral("Type Filename Letters"));
}

TEST(ChooserTexts, ResultSplitsBackIntoFileAndState)
{
    struct Case {
        QString result;
        QString path;
        QString state;
    } cases[] = {
        {ChooserResult(QStringLiteral("/h/Hist"), QStringLiteral("pb5"), QStringLiteral("ny")),
         QStringLiteral("/h/Hist/pb5"), QStringLiteral("ny")},
        {QStringLiteral("/h/my;folder/ny06.qvh;NY"), QStringLiteral("/h/my;folder/ny06.qvh"), QStringLiteral("ny")},
        {QStringLiteral("/h/hist/ny06"), QStringLiteral("/h/hist/ny06"), QString()},
        {QString(), QString(), QString()},
    };
    for (const Case &c : cases) {
        QString path, state;
        SplitChooserResult(c.result, path, state);
        EXPECT_EQ(path, c.path) << qPrintable(c.result);
        EXPECT_EQ(state, c.state) << qPrintable(c.result);
    }
}

TEST(ChooserTexts, DeleteQuestionMentionsFavouritesOnlyForAFavourite)
{
    EXPECT_EQ(DeleteFileQuestion(QStringLiteral("ny06"), false),
              QStringLiteral("Confirm deletion of file ny06\n\nDeleted files can be recovered using Drawfetch.\n\n"
                             "OK to delete file?"));
    EXPECT_EQ(DeleteFileQuestion(QStringLiteral("ny06"), true),
              QStringLiteral("Confirm deletion of file ny06\n\nDeleted files can be recovered using Drawfetch.\n\n"
                             "Favorites are removed when the file is deleted.\n\nOK to delete file?"));
    EXPECT_EQ(ChooserCaption(QStringLiteral("/home/me/mt/")), QStringLiteral("Select History File - /home/me/mt"));
}

TEST(ChooserTexts, UpdaterStartsForAFolderWithoutHistories)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        QStringList files;
        bool needsUpdater;
    } cases[] = {
        {{}, true},
        {{QStringLiteral("dereriv.ini"), QStringLiteral("notes.txt")}, true},
        {{QStringLiteral("pa0640.qvh")}, true},
        {{QStringLiteral("PA0640.QVH")}, true},
        {{QStringLiteral("pa0640.qvh"), QStringLiteral("oh3.qvh")}, false},
        {{QStringLiteral("OH3.QVH")}, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString folder = dir.filePath(QString::number(n++)) + QLatin1Char('/');
        QDir().mkpath(folder);
        for (const QString &name : c.files) {
            QFile f(folder + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(FolderNeedsUpdater(folder), c.needsUpdater) << qPrintable(c.files.join(u','));
        EXPECT_EQ(FolderHoldsHistories(folder),
                  c.files.join(u',').contains(QStringLiteral(".qvh"), Qt::CaseInsensitive));
    }
}

// ---------------------------------------------------------------------------------------------

class ManyGamesTree : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        shared = new QTemporaryDir;
        folder = shared->filePath(QStringLiteral("hist/"));
        ASSERT_EQ(WriteManyHistories(folder), int(ManyHistoryGames().size()));
    }
    static void TearDownTestSuite()
    {
        delete shared;
        shared = nullptr;
    }
    void SetUp() override
    {
        UseHomeFolder(home.path());
        // The bundled abbreviations, installed into the home folder.
        abbrev = std::make_unique<tStateAbbrev>(QString(), home.filePath(QStringLiteral("bin/dodoruvo")));
        list = std::make_unique<TQvhList2>(folder, false, false, abbrev.get(), QStringLiteral("dodoruvo"));
    }

    QString Cell(int node, int column) const
    {
        return tChooserTree::CellText(*list, tree.Node(node), column, QLocale(QLocale::English, QLocale::UnitedStates),
                                      QStringLiteral("MM/dd/yyyy"));
    }
    std::vector<tFindCandidate> Candidates() const
    {
        std::vector<tFindCandidate> c;
        for (int node : tree.Games())
            c.push_back({tree.Node(node).StateCode, list->BaseName(tree.Node(node).CatalogueIndex)});
        return c;
    }

    static inline QTemporaryDir *shared = nullptr;
    static inline QString folder;
    QTemporaryDir home;
    std::unique_ptr<tStateAbbrev> abbrev;
    std::unique_ptr<TQvhList2> list;
    tChooserTree tree;
};

TEST_F(ManyGamesTree, RegionsHoldStatesThatHoldTheirGames)
{
    tree.Build(*list, QString(), QString());
    ASSERT_EQ(int(tree.Games().size()), list->Count());
    // Every file once under its own state, the two multi-state games also under each other state.
    EXPECT_GT(list->Count(), int(ManyHistoryGames().size()) + 2 * 40);

    ASSERT_EQ(tree.Roots().size(), 2u);
    EXPECT_EQ(Cell(tree.Roots()[0], 0), QStringLiteral("USA"));
    EXPECT_EQ(Cell(tree.Roots()[1], 0), QStringLiteral("INTERNATIONAL"));
    QStringList stateNames;
    for (int root : tree.Roots()) {
        for (int state : tree.Node(root).Children) {
            const tChooserNode &s = tree.Node(state);
            EXPECT_EQ(s.Type, ChooserNodeType::State);
            stateNames << Cell(state, 0);
            ASSERT_FALSE(s.Children.empty());
            for (int game : s.Children) {
                EXPECT_EQ(tree.Node(game).Type, ChooserNodeType::Game);
                EXPECT_EQ(tree.Node(game).StateCode, s.StateCode);
                EXPECT_EQ(list->RegionText(tree.Node(game).CatalogueIndex), Cell(root, 0));
            }
        }
    }
    // One node per state: a state never comes twice.
    EXPECT_EQ(stateNames.removeDuplicates(), 0);
    EXPECT_TRUE(stateNames.contains(QStringLiteral("New York")));
    EXPECT_TRUE(stateNames.contains(QStringLiteral("Multi-State")));
    EXPECT_TRUE(stateNames.contains(QStringLiteral("Canada")));
    EXPECT_EQ(tree.LongestDisplayName(), 40); // no name here is longer than the least width
}

TEST_F(ManyGamesTree, GameCellsAndTheNodeToSelect)
{
    tree.Build(*list, QStringLiteral("pb5"), QStringLiteral("NY"));
    const int chosen = tree.NodeToSelect();
    ASSERT_GE(chosen, 0);
    EXPECT_EQ(tree.Node(chosen).StateCode, QStringLiteral("ny"));
    EXPECT_EQ(Cell(chosen, 0), QStringLiteral("NEW YORK Powerball"));
    EXPECT_EQ(Cell(chosen, 1), QStringLiteral("pb5"));
    EXPECT_EQ(Cell(chosen, 2), QStringLiteral("5"));
    EXPECT_EQ(Cell(chosen, 3), QStringLiteral("01/13/2024"));
    EXPECT_EQ(Cell(tree.Node(chosen).Parent, 1), QString()); // a state has only its name

    // A state the game is not listed under: the game's own entry.
    tree.Build(*list, QStringLiteral("PB5"), QStringLiteral("zz"));
    ASSERT_GE(tree.NodeToSelect(), 0);
    EXPECT_EQ(tree.Node(tree.NodeToSelect()).StateCode, QStringLiteral("m%"));
    tree.Build(*list, QStringLiteral("nosuch"), QString());
    EXPECT_EQ(tree.NodeToSelect(), -1);
}

TEST_F(ManyGamesTree, TypingFindsGamesAmongHundreds)
{
    tree.Build(*list, QString(), QString());
    const std::vector<tFindCandidate> candidates = Candidates();
    const auto typeAll = [&](const char *keys) {
        tTypeToFind find;
        int found = -1;
        for (const char *k = keys; *k; ++k)
            found = find.TypeKey(QLatin1Char(*k), candidates);
        return found < 0 ? QString()
                         : candidates[size_t(found)].StateCode + QLatin1Char('/') + candidates[size_t(found)].BaseName;
    };
    EXPECT_EQ(typeAll("ny6"), QStringLiteral("ny/ny06"));
    EXPECT_EQ(typeAll("ny64"), QString());                // "ny064" fails, then "4" alone fails too
    EXPECT_EQ(typeAll("nymm"), QStringLiteral("ny/mm5")); // the multi-state game under New York
    EXPECT_EQ(typeAll("can5"), QStringLiteral("can/can05"));
    EXPECT_EQ(typeAll("tx5"), QStringLiteral("tx/tx05"));
    EXPECT_EQ(typeAll("zz"), QString());
}
