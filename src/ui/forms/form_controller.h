#pragma once

#include "ui/forms/form_answer.h"
#include "ui/forms/view_type.h"
#include "ui/kit/form_layout_tables.h"

#include <QObject>

#include <initializer_list>
#include <memory>
#include <span>

class QVBoxLayout;
class QWidget;

namespace kivra {

class ContentScrollView;
class FormServices;

/// What the sheet around a form shows: its title row, its table's height and its bottom area.
struct FormChrome {
    QString title;
    bool showsClose = true;
    std::optional<QString> submitTitle = QString("送出");  ///< Absent hides the main button.
    bool submitEnabled = true;
    std::optional<QString> leftTitle;  ///< The second button, shown when present.
    double tableHeight = CustomTableLayout::tableViewHeight();
    int bottomHeight = CustomTableLayout::bottomHeight;
    QString notice;   ///< Above the buttons.
    QString remind;   ///< Above the buttons, for reminders.
    QString warning;  ///< Above the buttons, in the colour of errors.

    bool operator==(const FormChrome &) const = default;
};

/// Which button closes the sheet.
enum class CloseButton { close, left };

/// One family of forms: it owns what the customer picks or types, builds its rows once, describes the sheet around
/// them, and turns the collected input into the answers of submit and close.
class FormController : public QObject {
    Q_OBJECT

public:
    explicit FormController(ViewType viewType) : m_viewType(std::move(viewType)) {}

    const ViewType &viewType() const { return m_viewType; }
    ViewType::Kind kind() const { return m_viewType.kind; }
    const DorvelContent &content() const { return m_viewType.content(); }

    /// The services that some forms call while they are open. May be left unset.
    void setServices(FormServices *services) { m_services = services; }

    virtual FormChrome chrome() const = 0;

    /// Adds the rows, once: they stay alive while the sheet is open, so focus and typed text survive.
    virtual void buildRows(QVBoxLayout *rows, QWidget *table) = 0;
    /// A row of the bottom area above its buttons, such as a check box; built once, or none.
    virtual QWidget *buildBottomRow() { return nullptr; }
    /// Told once the table exists, for forms that follow its scrolling.
    virtual void tableReady(ContentScrollView *) {}
    /// The screen changed its size while the sheet is open: rows sized for the screen are sized again. The chrome is
    /// read again after this.
    virtual void screenChanged() {}

    /// The answer of the main button; none when the form stays open (nothing chosen, input refused, or an answer
    /// that comes later through `answerReady`).
    virtual std::optional<FormAnswer> submit() = 0;
    /// The answer of a close button; none when the form stays open (a step back).
    virtual std::optional<FormAnswer> close(CloseButton button) = 0;

signals:
    /// The chrome may have changed: a choice was made, a field filled.
    void chromeChanged();
    /// An answer that came after a service replied.
    void answerReady(const FormAnswer &answer);

protected:
    FormServices *services() const { return m_services; }

private:
    ViewType m_viewType;
    FormServices *m_services = nullptr;
};

/// A family of forms: the kinds that it shows, and how its controller is made for one of them. Each family defines
/// its own in its folder, and form_families.cpp lists the families.
struct FormFamily {
    std::initializer_list<FormKind> kinds;
    std::unique_ptr<FormController> (*make)(ViewType viewType) = nullptr;
};

/// The factory of a family whose controller is made from the view type alone.
template <class Form>
std::unique_ptr<FormController> makeForm(ViewType viewType)
{
    return std::make_unique<Form>(std::move(viewType));
}

/// Every family of forms.
std::span<const FormFamily *const> formFamilies();
/// The family that shows the kind: the first that names it. Null for a kind that has no form here.
const FormFamily *familyOf(FormKind kind);
/// The controller of the family that shows the kind. Null for a kind that has no form here.
std::unique_ptr<FormController> formControllerFor(ViewType viewType);

}  // namespace kivra
