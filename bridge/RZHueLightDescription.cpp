#include "bridge/RZHueLight.h"

#include "bridge/DescriptionLines.h"
#include "bridge/JSONFields.h"
#include "platform/TextForm.h"

QString RZHueLight::description() const {
    return descriptionLines({
        {"Light Name: ", textForm(name_)},
        {"\tgetURL: ", textForm(readURL_)},
        {"\tputURL: ", textForm(writeURL_)},
        {"\tNumber: ", textForm(number_)},
        {"\tType: ", textForm(type_)},
        {"\tVersion: ", textForm(swversion_)},
        {"\tModel ID: ", textForm(modelid_)},
        {"\tOn: ", truthForm(on_)},
        {"\tBrightness: ", textForm(brightness_)},
        {"\tColor Mode: ", textForm(colorMode_)},
        {"\tHue: ", textForm(hue_)},
        {"\tReachable: ", truthForm(reachable_)},
        {"\tSaturation: ", textForm(saturation_)},
        {"\tColor Temperature: ", textForm(colorTemperature_)},
        {"\txy: ", textForm(jsonNumbers(xy_))},
        {"\tPending changes: ", textForm(pendingChanges_)},
    });
}
