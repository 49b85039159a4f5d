/*
 * Gives each `Referent` a lifetime from its application and, when that ends, stops the tasks it
 * still owns before its references turn false.
 */
#include "engine/base/Ref.h"

#include "engine/base/Application.h"
#include "engine/base/Task.h"

namespace engine {

Referent::Referent() : application(App()), lifetime(application.BeginLifetime()) {}

Referent::~Referent() {
    Retire();
}

void Referent::Retire() {
    // Lets the destructor follow an earlier `Retire` without ending the life twice.
    if (!lifetime.IsAlive())
        return;
    for (const auto& weak : std::exchange(tasks, {}))
        if (const auto task = weak.lock())
            task->Stop();
    application.EndLifetime(lifetime);
}

void Referent::StopAllRoutines() {
    // Stopping one runs its locals' destructors, which may start others.
    for (const auto& weak : std::vector(tasks))
        if (const auto task = weak.lock(); task && task->IsRoutine())
            task->Stop();
}

void DeadReference::Throw(const char* accessor) {
    const std::string_view signature = accessor;
    const auto type = signature.rfind("= ");
    // Cuts the type out of the signature: "[T = Door]" leaves "Door", the 3 covering "= " and the
    // bracket.
    const auto name = signature.substr(type + 2, signature.size() - type - 3);
    throw DeadReference(fmt::format("use of a missing or destroyed {}", name));
}

}  // namespace engine
