#include "usi/search_commands.h"

#include <iostream>

#include "usi/engine_identity.h"
#include "usi/engine_options.h"

namespace vek {

void setOptionCommand(std::istringstream& words) {
    std::string word, name, value = "true";
    words >> word;  // "name", not checked
    if (words >> name)
        while (words >> word && word != "value") name += " " + word;
    if (word == "value" && words >> value)
        while (words >> word) value += " " + word;
    EngineOptions& options = engineOptions();
    const auto option = options.find(name);
    if (option == options.end())
        std::cout << "No such option: " << name << std::endl;
    else
        option->second.setValue(value);
}

void usiCommand() {
    std::cout << "id name " << engineIdText() << "\nid author " << engineAuthor << optionListText(engineOptions())
              << "\nusiok" << std::endl;
}

}  // namespace vek
