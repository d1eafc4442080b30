/*
 * Covers the sheets that show a document: a PDF that has to be seen to its end, and a web page
 * embedded in the sheet. The PDF tests wait for loading and drawing, which finish at their own
 * pace, before they check the button or take a picture. The page tests check how the address is
 * put together and what closing sends.
 */
#include "form_fixture.h"
#include "ui/forms/document/document_forms.h"
#include "ui/forms/document/document_view.h"
#include "ui/forms/document/pdf_pages.h"
#include "ui/kit/button.h"
#include "ui/kit/label.h"

namespace kivra::test {
namespace {

using Kind = ViewType::Kind;

using Document = FormSheetOf<PdfViewerForm>;
TEST_F(Document, APdfMustBeSeenToItsEndBeforeItIsAgreedTo)
{
    open(Kind::PDFViewer, "pdf_viewer");
    // The pages appear some time after the sheet opens; scrolling before that would prove nothing
    // about the end of the document.
    ASSERT_TRUE(waitUntil([&] { return form()->document()->pageCount() == 3; }, 10s));
    EXPECT_FALSE(sheet->closeBtn()->isVisible());
    EXPECT_FALSE(sheet->bottomBtn()->isEnabled());
    wheel(form()->document(), {0, -2});
    EXPECT_FALSE(sheet->bottomBtn()->isEnabled());
    form()->document()->setFocus();
    press(Qt::Key_End);
    advance(1s);
    ASSERT_TRUE(sheet->bottomBtn()->isEnabled());
    // The pages in view are drawn on another thread as they come into it.
    ASSERT_TRUE(waitUntil([&] {
        pumpFor(20ms);
        const auto *pages = form()->document()->findChild<PdfPages *>();
        // Pages count from 0, so 2 is the last of the three. The page view may not exist yet,
        // hence the null check.
        return pages && pages->isDrawn(2);
    }));
    expectWellDrawn(*this, window.get(), "form_pdf_viewer");
    click(sheet->bottomBtn());
    EXPECT_EQ(onlyWire(), R"j({"channel":"app","parameter":{"intent":"trust","secondBotIntent":"agreeContract"},)j"
                          R"j("sessionId":"S1","textMessage":"(同意信託契約重要事項)","type":"1"})j");
}

TEST_F(Document, ADamagedPdfSaysSoAndTheSheetStillGoesBack)
{
    DorvelContent record = formRecord("pdf_viewer");
    // Valid Base64 around a broken document, so the decoding succeeds and the failure comes from
    // opening the PDF.
    record.pdfData = QString::fromLatin1(QByteArray("%PDF-1.7 broken").toBase64());
    open(ViewType::of(Kind::PDFViewer, record));
    ASSERT_TRUE(waitUntil([&] { return visibleTexts(sheet).contains("無法開啟此文件，請稍後再試"); }, 10s));
    EXPECT_FALSE(sheet->bottomBtn()->isEnabled());
    click(sheet->bottomLeftBtn());
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0], FormAnswer::plainClose());
}

TEST_F(Document, TheBanksPageLoadsOnlyOverTheWebWithItsTokenAsGiven)
{
    DorvelContent record;
    record.src = "https://bank.example/apply?session=";
    record.token = "T0K";
    // The token is appended to `src` unchanged: "session=" and "T0K" give "session=T0K".
    EXPECT_EQ(EmbeddedPageForm::pageAddress(record), QUrl("https://bank.example/apply?session=T0K"));
    record.src = "file:///etc/passwd?";
    // Addresses of other schemes, like a missing `src`, give no address at all, so a caller has to
    // handle `nullopt`.
    EXPECT_EQ(EmbeddedPageForm::pageAddress(record), std::nullopt);
    record.src = "javascript:alert(1)//";
    EXPECT_EQ(EmbeddedPageForm::pageAddress(record), std::nullopt);
    record.src.reset();
    EXPECT_EQ(EmbeddedPageForm::pageAddress(record), std::nullopt);
}

TEST_F(Document, TheEmbeddedPageClosesWithItsCloseIntents)
{
    allowWarning("No suitable graphics backend found");  // Said of the software renderer.
    DorvelContent record = formRecord("embedded_page");
    // Names under `.invalid` are reserved and never resolve, so the test needs no outside server.
    record.src = "https://bank.invalid/apply?session=";
    open(ViewType::of(Kind::EmbeddedWebpage, record));
    EXPECT_EQ(sheet->titleLabel()->text(), "線上申辦信用卡");
    EXPECT_FALSE(sheet->bottomBtn()->isVisible());
    click(sheet->closeBtn());
    EXPECT_EQ(onlyWire(), R"j({"channel":"app","parameter":{"intent":"applyCard","secondBotIntent":"closeApplyPage"},)j"
                          R"j("sessionId":"S1","textMessage":"離開申辦頁面","type":"1"})j");
}

}  // namespace
}  // namespace kivra::test
