// bindery: makes the program the handler of its document type on the user's desktop, or takes
// that away. Its one argument is the parameter text of the association commands; exit status
// 0 on success, 1 when the work failed, 2 for a bad call.
#include "bindery/AssociationInstaller.h"
#include "bindery/AssociationRequest.h"
#include "settings/XdgFolders.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: bindery PARAMETER-TEXT\n", stderr);
        return 2;
    }
    AssociationRequestParse parsed = ParseAssociationRequest(argv[1]);
    if (!parsed.request) {
        std::fprintf(stderr, "bindery: %s\n", parsed.problem.c_str());
        return 2;
    }
    auto folders = UserXdgFolders();
    if (!folders) {
        std::fputs("bindery: the user's data and configuration folders are unknown "
                   "(HOME is not set)\n",
                   stderr);
        return 1;
    }
    const AssociationRequest& request = *parsed.request;
    std::string problem = request.registering ? RegisterAssociation(request, *folders)
                                              : RemoveAssociation(request, *folders);
    if (!problem.empty()) {
        std::fprintf(stderr, "bindery: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}
