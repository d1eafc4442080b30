/*
 * Checks the developer's list of sample conversations, read from a bundle folder on disk or
 * fetched from the test bank's server. The fixture fills the folder before any list is shown, and
 * a chosen sample ends up in played, while failures show an alert and leave the list open. Fetches
 * finish through the event loop, so those tests wait on the list's busy flag, the alert or the
 * played log before they check results.
 */
#include "bank/developer_shelf.h"
#include "overlay_fixture.h"
#include "settings/settings.h"
#include "ui/kit/alert.h"
#include "ui/kit/label.h"

#include <QDir>

namespace kivra::test {
namespace {

class DeveloperList : public OverlayScreenIn<BankFixture> {
public:
    DeveloperList()
    {
        // QFile does not create missing folders, so this must come before the first write.
        QDir().mkpath(bundle());
        deployment().bundleDirectory = bundle();
        const QByteArray sample = R"({"from": "bot", "role": "bot", "content": [{"type": 1, "text": "樣本 A"}]})";
        // Only names starting with lower-case mock_ are listed, which drops readme.json and
        // Mock_c.json; mock_x.json.bak is listed despite its ending.
        for (const char *name : {"mock_a.json", "mock_b.json", "readme.json", "Mock_c.json", "mock_x.json.bak"})
            write(name, sample);
        // Well-formed JSON whose content is a string, so it fails in decoding and not in parsing.
        write("mock_broken.json", R"({"content": "not a list"})");
    }

    QString bundle() const { return folder.filePath("bundle"); }
    void write(const QString &name, const QByteArray &contents) const
    {
        QFile file(QDir(bundle()).filePath(name));
        // A fatal assertion returns from this function only, which is why it must return void; the
        // caller runs on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    QStringList alertTexts() const
    {
        const Alert *alert = visibleView<Alert>(window.get());
        // No alert gives an empty list, so a test can poll this until one appears.
        return alert ? visibleTexts(alert) : QStringList();
    }
    QStringList pathsAsked() const
    {
        QStringList asked;
        // The cast is there because this method is const, which makes bank const too, while the
        // server is reached through a non-const bank.
        for (const bank::ReceivedRequest &request : const_cast<DeveloperList *>(this)->bank.server().received())
            asked << request.path + (request.query.isEmpty() ? "" : "?" + request.query);
        return asked;
    }

    bank::DeveloperShelf shelf{bank};
};

TEST_F(DeveloperList, TheBundlesSamplesAreListedLastFirstAndTheChosenOneIsPlayedOverTheChat)
{
    auto *earlier = new Label("先前的對話", fonts::bodyR(), palette::Text::primary, chat);
    earlier->setGeometry(0, 0, 300, 30);
    earlier->show();
    ASSERT_TRUE(presenter->showMockDataList());
    MockDataListViewController *list = presenter->mockDataList();
    ASSERT_TRUE(list);
    // The first section is for fetched samples and empty so far; the second holds the bundle's.
    // Just the last extension is cut, so mock_x.json.bak becomes mock_x.json, and the order is
    // descending by name.
    EXPECT_THAT(list->rows(), ElementsAre(IsEmpty(), ElementsAre("mock_x.json", "mock_broken", "mock_b", "mock_a")));
    EXPECT_EQ(list->networkButton()->title(), "讀取雲端資料");
    expectWellDrawn(*this, screen(), "overlay_developer_list");

    click(window.get(), "mock_b");
    ASSERT_THAT(played, SizeIs(1));
    EXPECT_EQ(played[0].content.value(0).text, "樣本 A");
    EXPECT_EQ(visibleView<MockDataListViewController>(window.get()), nullptr);
    EXPECT_TRUE(earlier->isVisible()) << "The chat is left as it was";
    EXPECT_THAT(sent, IsEmpty());
}

TEST_F(DeveloperList, AMissingOrMalformedSampleShowsTheAlertAndTheListStaysUsable)
{
    presenter->showMockDataList();
    MockDataListViewController *list = presenter->mockDataList();
    click(window.get(), "mock_broken");
    EXPECT_THAT(alertTexts(), Contains("Parse data failed."));
    EXPECT_TRUE(list->isSelectionEnabled());
    click(window.get(), "確認");

    click(window.get(), "mock_x.json");  // Its file is mock_x.json.bak.
    EXPECT_THAT(alertTexts(), Contains("Parse data failed."));
    click(window.get(), "確認");
    click(window.get(), "mock_a");
    // One entry after three choices: the two failures played nothing.
    EXPECT_THAT(played, SizeIs(1));
}

TEST_F(DeveloperList, TheRemoteListComesFromTheBankAndItsChosenSampleIsPlayed)
{
    deployment().developerListAddress = shelf.listAddress().toString();
    presenter->showMockDataList();
    click(window.get(), "讀取雲端資料");
    MockDataListViewController *list = presenter->mockDataList();
    EXPECT_TRUE(list->isBusy());
    // The click only starts the fetch; the reply arrives while waitUntil runs the loop.
    ASSERT_TRUE(waitUntil([&] { return !list->isBusy(); }));
    ASSERT_THAT(list->rows().value(0), Contains("mock_greeting.json"));
    EXPECT_EQ(list->networkButton()->title(), "重新讀取雲端資料");

    click(window.get(), "mock_greeting.json");
    // A remote sample is fetched when chosen, so playing it takes a second wait, unlike a bundled
    // one.
    ASSERT_TRUE(waitUntil([&] { return !played.isEmpty(); }));
    EXPECT_THAT(played[0].content, Not(IsEmpty()));

    // Opened again, it shows the list that was fetched.
    presenter->showMockDataList();
    // Asks the presenter for its list again instead of using the pointer from before the sample
    // was chosen.
    EXPECT_THAT(presenter->mockDataList()->rows().value(0), Contains("mock_greeting.json"));
    EXPECT_EQ(presenter->mockDataList()->networkButton()->title(), "重新讀取雲端資料");
}

/// The rows that a tap at their centre would miss: not shown, or covered by another view. A row scrolled out of
/// sight is not counted.
QStringList rowsMissedAtTheirCentre(const MockDataListViewController &list)
{
    QStringList missed;
    for (const QStringList &section : list.rows()) {
        for (const QString &name : section) {
            QWidget *row = findView(&list, name);
            // A name without a visible widget counts as missed, and continue keeps a null row from
            // being used below.
            if (!row || !row->isVisible()) {
                missed << name;
                continue;
            }
            const QPoint centre = row->rect().center();
            // childAt takes coordinates of the window and returns the deepest child there, so a
            // hit on something inside the row, such as its label, counts as the row too.
            QWidget *hit = list.window()->childAt(row->mapTo(row->window(), centre));
            if (row->visibleRegion().contains(centre) && hit != row && !row->isAncestorOf(hit))
                missed << name;
        }
    }
    return missed;
}

TEST_F(DeveloperList, EveryRowOfAFetchedListTakesATapAtItsCentreFromTheFirstTurnOn)
{
    deployment().developerListAddress = shelf.listAddress().toString();
    presenter->showMockDataList();
    MockDataListViewController *list = presenter->mockDataList();
    // Stays without a value until the check has run, which tells "not run yet" from "ran and
    // missed nothing".
    std::optional<QStringList> missed;
    // Queued as the rows are rebuilt, the check runs at the first turn of the loop after: as early as a tap could come.
    QObject::connect(list, &MockDataListViewController::networkButtonActionHandler, list, [&] {
        QMetaObject::invokeMethod(
            list, [&] { missed = rowsMissedAtTheirCentre(*list); }, Qt::QueuedConnection);
    });
    click(window.get(), "讀取雲端資料");
    // The queued lambda writes to locals of this test, so the test has to wait for it before
    // returning.
    ASSERT_TRUE(waitUntil([&] { return missed.has_value(); }));
    EXPECT_THAT(*missed, IsEmpty());
    // Shows that the fetch succeeded, since a list with no fetched rows could also report nothing
    // missed.
    ASSERT_THAT(list->rows().value(0), Contains("mock_greeting.json"));
}

TEST_F(DeveloperList, AnAddressThatIsAlreadyEncodedIsSentAsItIs)
{
    deployment().developerListAddress = shelf.listAddress().toString() + "?folder=%E6%A8%A3%E6%9C%AC%20a";
    presenter->showMockDataList();
    click(window.get(), "讀取雲端資料");
    ASSERT_TRUE(waitUntil([&] { return !presenter->mockDataList()->isBusy(); }));
    // Encoding the query a second time would turn %E6 into %25E6 and fail here.
    EXPECT_THAT(pathsAsked(), Contains("/dev/mock?folder=%E6%A8%A3%E6%9C%AC%20a"));
}

TEST_F(DeveloperList, AListingThatDoesNotDecodeOrCannotBeAddressedShowsWhy)
{
    bank.server().on("GET", "/dev/broken", [](const bank::ReceivedRequest &) {
        // The reply is valid JSON, but its null download_url does not decode into a listing.
        return bank::Reply{.body = R"([{"name": "sub", "type": "dir", "download_url": null}])"};
    });
    deployment().developerListAddress = bank.url("/dev/broken").toString();
    presenter->showMockDataList();
    click(window.get(), "讀取雲端資料");
    ASSERT_TRUE(waitUntil([&] { return !alertTexts().isEmpty(); }));
    EXPECT_THAT(alertTexts(), Contains("Parse data failed."));
    click(window.get(), "確認");

    deployment().developerListAddress = "file:///etc/passwd";
    // The address is read at each click, so changing it under the open list is enough. This one is
    // refused without a request, and the alert is already up when the click returns.
    click(window.get(), "讀取雲端資料");
    EXPECT_THAT(alertTexts(), ElementsAre("Network request failed.", "URL Error", "確認"));
}

TEST_F(DeveloperList, AProductionBackEndOffersNoList)
{
    deployment().developmentDomainWord = "dev";
    // The host lacks the configured word "dev", so the back end counts as production and the call
    // returns false without creating a visible list.
    storeSettings({.flowApiUrl = "https://chat.bank.example/flow"});
    EXPECT_FALSE(presenter->showMockDataList());
    EXPECT_EQ(visibleView<MockDataListViewController>(window.get()), nullptr);
}

}  // namespace
}  // namespace kivra::test
