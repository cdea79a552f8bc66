// The form loading rules: turns a form description into live components owned by
// the form, in one forward pass over the reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ClassInfo;
class FormReader;
class TComponent;
class TCustomForm;
class TPersistent;
struct PropInfo;

// A component class by name: the classes of the form class's published fields
// first (the class, then its ancestors), then the registered classes.
const ClassInfo* FindComponentClass(const ClassInfo& formClass, std::string_view name);

class FormLoader {
public:
    explicit FormLoader(TCustomForm& form);
    FormLoader(const FormLoader&) = delete;
    FormLoader& operator=(const FormLoader&) = delete;

    // Reads one description (signature and root record) into the form: its
    // properties and components, then references, tab order and scaling.
    void ReadRoot(const uint8_t* data, size_t size);
    // Sends the loaded notifications, in the order the components were read.
    void NotifyLoaded();

private:
    struct PendingReference {
        TPersistent* instance;
        const PropInfo* property;
        std::string name;
    };

    void ReadChildren(TComponent& parent, FormReader& reader, int depth);
    void ReadChild(TComponent& parent, FormReader& reader, int depth);
    void ReadProperties(TPersistent& instance, FormReader& reader);
    void ReadProperty(TPersistent& instance, FormReader& reader);
    void ReadPropertyValue(TPersistent& instance, const PropInfo& property, FormReader& reader);
    void ReadCollectionValue(TPersistent& holder, const PropInfo& property, FormReader& reader);
    void ResolveReferences();

    TCustomForm& form_;
    std::vector<TComponent*> awaitingLoaded_;
    std::vector<PendingReference> pending_;
};
