// The shared-mime-info package that gives the document extension its own MIME type, named
// and described for file managers.
#pragma once

#include "bindery/AssociationRequest.h"

#include <string>
#include <string_view>

// '&', '<', '>', '"' and '\'' as XML character references.
std::string EscapeXml(std::string_view text);

// A <mime-info> document with one <mime-type>: the type name as its comment and a glob for
// "*<extension>".
std::string MimePackageText(const AssociationRequest& request);
