/*
 * Builds the association tool's parameter text from the fixed identity constants and an executable
 * path; the second overload takes that path from the running executable.
 */
#include "settings/AssociationParameters.h"

#include "settings/ExecutablePath.h"

std::string BuildAssociationParameters(bool registering, const std::string& executablePath) {
    std::string text = registering ? "0" : "1";
    for (const char* field : {AssociationVendorId, AssociationApplicationId, AssociationDisplayName,
                              AssociationDescription, AssociationExtension}) {
        text += ' ';
        text += field;
    }
    // A path /opt/q/app adds '"/opt/q/app" "%1"' here.
    text += " '\"" + executablePath + "\" \"%1\"'";
    text += " \"" + std::string(AssociationTypeName) + "\"";
    text += ' ' + executablePath + ",1";
    return text;
}

std::string BuildAssociationParameters(bool registering) {
    return BuildAssociationParameters(registering, ExecutablePath());
}
