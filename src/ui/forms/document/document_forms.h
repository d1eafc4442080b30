#pragma once

#include "ui/forms/form_controller.h"

namespace kivra {

class DocumentView;
class WebView;

/// A PDF to agree to or go back from (`PDFViewer`): "同意" waits until the customer has seen its end.
class PdfViewerForm : public FormController {
    Q_OBJECT

public:
    explicit PdfViewerForm(ViewType viewType) : FormController(std::move(viewType)) {}

    FormChrome chrome() const override;
    void buildRows(QVBoxLayout *rows, QWidget *table) override;
    void screenChanged() override;
    std::optional<FormAnswer> submit() override;
    std::optional<FormAnswer> close(CloseButton button) override;

    DocumentView *document() const { return m_document; }

private:
    DocumentView *m_document = nullptr;
};

/// A page of the bank's inside the sheet (`EmbeddedWebpage`), which may close the sheet itself.
class EmbeddedPageForm : public FormController {
    Q_OBJECT

public:
    explicit EmbeddedPageForm(ViewType viewType) : FormController(std::move(viewType)) {}

    FormChrome chrome() const override;
    void buildRows(QVBoxLayout *rows, QWidget *table) override;
    void screenChanged() override;
    std::optional<FormAnswer> submit() override { return std::nullopt; }
    std::optional<FormAnswer> close(CloseButton button) override;

    /// The page's address: `src` followed directly by `token`; none unless it is http or https.
    static std::optional<QUrl> pageAddress(const DorvelContent &content);
    WebView *page() const { return m_page; }

private:
    WebView *m_page = nullptr;
};

/// A PDF document, read to its end.
extern const FormFamily pdfDocumentFamily;

/// A page of the bank's, in the sheet.
extern const FormFamily embeddedPageFamily;

}  // namespace kivra
