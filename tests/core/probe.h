/*
 * A Probe appends one line per hook, its id and the hook's name as in "menu.Awake", to a journal
 * it can share with other probes, so a test compares the order of calls across objects as one
 * list.
 */
#pragma once
// A component that writes every hook it receives into a shared journal.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace core_tests {

struct Journal {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
    void Clear() { lines.clear(); }
};

class Probe : public engine::Component {
public:
    Probe(Journal& j, std::string name) : journal(j), id(std::move(name)) {}
    // A reference, so the journal must outlive the probe up to its last OnDestroy.
    Journal& journal;
    std::string id;
    void Awake() override { journal.Add(id + ".Awake"); }
    void OnEnable() override { journal.Add(id + ".OnEnable"); }
    void Start() override { journal.Add(id + ".Start"); }
    void Update() override { journal.Add(id + ".Update"); }
    void LateUpdate() override { journal.Add(id + ".LateUpdate"); }
    void OnDisable() override { journal.Add(id + ".OnDisable"); }
    void OnDestroy() override { journal.Add(id + ".OnDestroy"); }
};

}  // namespace core_tests
