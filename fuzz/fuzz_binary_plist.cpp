// The binary property-list reader: any input reads or is refused, and what it reads our writer
// writes back to the same tree, in the binary form and, where that can carry it, in XML.
#include "FuzzSupport.h"
#include "platform/BinaryPlist.h"
#include "platform/XmlPlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<PlistValue> value = BinaryPlist::read(Fuzz::bytes(data, size));
    if (!value)
        return 0;
    const std::optional<PlistValue> again = BinaryPlist::read(BinaryPlist::write(*value));
    if (!again || !Fuzz::sameValue(*value, *again))
        Fuzz::fail("a binary property list does not read back as it was written");
    if (const std::optional<QByteArray> xml = XmlPlist::write(*value)) {
        const std::optional<PlistValue> fromXml = XmlPlist::read(*xml);
        if (!fromXml || !Fuzz::sameValue(*value, *fromXml))
            Fuzz::fail("the XML form of a binary property list does not read back as it was written");
    }
    return 0;
}
