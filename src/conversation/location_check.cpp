#include "conversation/location_check.h"

#include <QLocale>

namespace kivra {

QString coordinateText(double degrees)
{
    return QString::number(degrees, 'g', QLocale::FloatingPointShortest);
}

LocationCheck::LocationCheck(Location &location, QObject *parent) : QObject(parent), m_location(location)
{
    connect(&m_location, &Location::authorizationChanged, this, [this](LocationAuthorization authorization) {
        if (authorization == LocationAuthorization::denied)
            requestEmptyLocation();
    });
    connect(&m_location, &Location::located, this, &LocationCheck::located);
    connect(&m_location, &Location::locationFailed, this, &LocationCheck::failed);
}

void LocationCheck::check(const DorvelContent &record)
{
    m_content = record;
    if (isLocationAuth())
        m_location.requestLocation();
}

bool LocationCheck::isLocationAuth()
{
    if (!m_location.servicesEnabled()) {
        requestEmptyLocation();
        return false;
    }
    switch (m_location.authorization()) {
    case LocationAuthorization::denied:
        requestEmptyLocation();
        return false;
    case LocationAuthorization::granted:
        emit typingIndicatorWanted(false);
        return true;
    case LocationAuthorization::notDetermined:
        m_location.requestAuthorization();
        keepRequestLocation();
        return false;
    }
    return false;
}

void LocationCheck::clear()
{
    m_timer.stop();
    m_content.reset();
    m_location.stopUpdatingLocation();
}

void LocationCheck::keepRequestLocation()
{
    if (m_location.authorization() == LocationAuthorization::notDetermined) {
        emit typingIndicatorWanted(false);
        m_timer.start(answerPoll, [this] { timerAction(); });  // Replaces any wait under way: one at a time.
    } else {
        emit typingIndicatorWanted(true);
    }
}

void LocationCheck::timerAction()
{
    if (m_location.authorization() == LocationAuthorization::granted)
        m_location.requestLocation();
    else
        keepRequestLocation();
}

void LocationCheck::requestEmptyLocation()
{
    if (!m_content)
        return;
    answer(QString(), QString());
}

void LocationCheck::located(const GeoPosition &position)
{
    emit typingIndicatorWanted(true);
    answer(coordinateText(position.longitude), coordinateText(position.latitude));
}

void LocationCheck::failed(const QString &description)
{
    emit typingIndicatorWanted(true);
    emit failureBubble(failurePrefix + description);
    m_location.stopUpdatingLocation();
    m_content.reset();
}

void LocationCheck::answer(const std::optional<QString> &longitude, const std::optional<QString> &latitude)
{
    const std::optional<DorvelContent> record = std::exchange(m_content, std::nullopt);
    TransferSendMsg::Parameters::LocateCheck locate{.longitude = longitude, .latitude = latitude};
    if (record) {
        locate.intent = record->intent;
        locate.secondBotIntent = record->secondBotIntent;
        locate.assignPlaceType = record->assignPlaceType;
    }
    m_location.stopUpdatingLocation();
    emit answerReady(record ? record->textMessage : std::nullopt, SendMsgParamType::locateCheck(locate));
}

}  // namespace kivra
