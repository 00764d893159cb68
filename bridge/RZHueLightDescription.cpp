/*
 * Builds the lamp's text from sixteen label and value pairs in fixed order through
 * descriptionLines. The URLs are taken through readURL and writeURL, so stale ones are rebuilt
 * first; booleans go through truthForm, and xy passes through jsonNumbers before textForm.
 */
#include "bridge/RZHueLight.h"

#include "bridge/DescriptionLines.h"
#include "bridge/JSONFields.h"
#include "platform/TextForm.h"

QString RZHueLight::description() const {
    return descriptionLines({
        {"Light Name: ", textForm(m_name)},
        {"\tgetURL: ", textForm(readURL())},
        {"\tputURL: ", textForm(writeURL())},
        {"\tNumber: ", textForm(m_number)},
        {"\tType: ", textForm(m_type)},
        {"\tVersion: ", textForm(m_swversion)},
        {"\tModel ID: ", textForm(m_modelid)},
        {"\tOn: ", truthForm(m_on)},
        {"\tBrightness: ", textForm(m_brightness)},
        {"\tColor Mode: ", textForm(m_colorMode)},
        {"\tHue: ", textForm(m_hue)},
        {"\tReachable: ", truthForm(m_reachable)},
        {"\tSaturation: ", textForm(m_saturation)},
        {"\tColor Temperature: ", textForm(m_colorTemperature)},
        {"\txy: ", textForm(jsonNumbers(m_xy))},
        {"\tPending changes: ", textForm(m_pendingChanges)},
    });
}
