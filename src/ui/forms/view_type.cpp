/*
 * Reads a form's data out of the payload variant, trying its alternatives in turn and falling back
 * to an empty value when none fits.
 */
#include "ui/forms/view_type.h"

namespace kivra {

const DorvelContent &ViewType::content() const
{
    // Static because a reference to it is returned and must outlive the call.
    static const DorvelContent none;
    if (const auto *content = std::get_if<DorvelContent>(&payload))
        return *content;
    if (const auto *notice = std::get_if<NoticesInput>(&payload))
        return notice->content;
    if (const auto *notices = std::get_if<Notices>(&payload); notices && !notices->isEmpty())
        return notices->first().second.content;
    return none;
}

QString ViewType::starRank() const
{
    const auto *rank = std::get_if<QString>(&payload);
    return rank ? *rank : QString();
}

}  // namespace kivra
