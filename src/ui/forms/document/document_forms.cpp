/*
 * Two forms that fill the sheet's table with a single view: a PDF to agree to, and a web page.
 * Each makes its view in buildRows(), fits its height in screenChanged() and turns the sheet's
 * buttons into answers. The PDF form has the chrome read again once the document's end is seen,
 * which enables its submit button; the page form can also answer without a press, when the page's
 * script asks to close.
 */
#include "ui/forms/document/document_forms.h"

#include "ui/forms/document/document_view.h"
#include "ui/web/web_view.h"

#include <QBoxLayout>
#include <QUrl>

namespace kivra {

namespace P = TransferSendMsg::Parameters;
using answer::orEmpty;

FormChrome PdfViewerForm::chrome() const
{
    FormChrome chrome;
    chrome.title = orEmpty(content().title);
    chrome.showsClose = false;
    chrome.leftTitle = "返回";
    chrome.submitTitle = "同意";
    // False as long as there is no view, so chrome() may be called before buildRows().
    chrome.submitEnabled = m_document && m_document->hasReachedTheEnd();
    return chrome;
}

void PdfViewerForm::buildRows(QVBoxLayout *rows, QWidget *)
{
    m_document = new DocumentView;
    // Called once the view exists, as it does nothing before; this gives the view its first
    // height.
    screenChanged();
    rows->addWidget(m_document);
    connect(m_document, &DocumentView::readToTheEnd, this, &FormController::chromeChanged);
    m_document->showPdf(orEmpty(content().pdfData));
}

void PdfViewerForm::screenChanged()
{
    if (m_document)
        m_document->setFixedHeight(qRound(CustomTableLayout::tableViewHeight()));
}

std::optional<FormAnswer> PdfViewerForm::submit()
{
    const DorvelContent &c = content();
    return FormAnswer::send(c.textMessage,
                            SendMsgParamType::common(P::CommonIntent{orEmpty(c.intent), orEmpty(c.secondBotIntent)}));
}

std::optional<FormAnswer> PdfViewerForm::close(CloseButton)
{
    return FormAnswer::plainClose();
}

std::optional<QUrl> EmbeddedPageForm::pageAddress(const DorvelContent &content)
{
    if (!content.src)
        return std::nullopt;
    // The token follows the address as the bank gave it, without a separator.
    const QUrl url(*content.src + orEmpty(content.token), QUrl::StrictMode);
    // An address that strict parsing refuses is dropped rather than mended. QUrl holds the scheme
    // in lower case, so "HTTPS" passes this comparison too.
    if (!url.isValid() || (url.scheme() != "https" && url.scheme() != "http"))
        return std::nullopt;
    return url;
}

FormChrome EmbeddedPageForm::chrome() const
{
    FormChrome chrome;
    chrome.title = orEmpty(content().title);
    chrome.submitTitle.reset();
    // Hides the whole bottom area, which leaves its height to the page.
    chrome.bottomHeight = 0;
    chrome.tableHeight = EmbeddedWebpageLayout::Height::table();
    return chrome;
}

void EmbeddedPageForm::buildRows(QVBoxLayout *rows, QWidget *)
{
    m_page = new WebView(nullptr, {.handlerNames = {"closeWebView"}});
    m_page->setAccessibleName(orEmpty(content().title));
    screenChanged();
    rows->addWidget(m_page);
    // The handler is registered before the page loads, so that a call made early by its script is
    // heard.
    m_page->addScriptMessageHandler("closeWebView",
                                    [this](const QJsonValue &, bool) { emit answerReady(FormAnswer::plainClose()); });
    if (const std::optional<QUrl> address = pageAddress(content()))
        m_page->loadAddress(*address);
}

void EmbeddedPageForm::screenChanged()
{
    if (m_page)
        m_page->setFixedHeight(qRound(EmbeddedWebpageLayout::Height::table()));
}

// Closing by the sheet's button sends the closing text and intents of the record, unlike a close
// asked for by the page, which is a plain one.
std::optional<FormAnswer> EmbeddedPageForm::close(CloseButton)
{
    const DorvelContent &c = content();
    return FormAnswer::send(c.closeTextMessage, SendMsgParamType::common(P::CommonIntent{
                                                    orEmpty(c.closeIntent), orEmpty(c.closeSecondBotIntent)}));
}

const FormFamily pdfDocumentFamily{{FormKind::PDFViewer}, makeForm<PdfViewerForm>};

const FormFamily embeddedPageFamily{{FormKind::EmbeddedWebpage}, makeForm<EmbeddedPageForm>};

}  // namespace kivra
