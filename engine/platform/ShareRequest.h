#pragma once
// A text handed to another app to share, in the values an Android send intent carries so that an
// Android backend passes them on unchanged: the intent's action and MIME type, its subject and text
// extras, the package it is restricted to and the title of the system chooser it is shown through.
// webSharePage serves platforms without that mechanism: the app's public share page on the web, with
// "{text}" where the text goes (percent-encoded); empty when the app has none.
#include <string>

namespace engine {

struct ShareRequest {
    static constexpr const char* ACTION_SEND = "android.intent.action.SEND";
    static constexpr const char* TEXT_PLAIN = "text/plain";

    std::string action = ACTION_SEND;
    std::string mimeType = TEXT_PLAIN;
    std::string subject;
    std::string text;
    std::string packageName;
    std::string chooserTitle;
    std::string webSharePage;
};

}  // namespace engine
