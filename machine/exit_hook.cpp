/*
 * Keeps exit callbacks in a mutex-guarded map under rising ids, so that walking it backwards runs
 * the latest first. The first hook added registers the one atexit handler.
 */
#include "machine/exit_hook.hpp"

#include <cstdlib>
#include <map>
#include <mutex>

namespace plumex {

namespace {

struct Hooks {
    std::mutex mutex;
    std::map<int, std::function<void()>> hooks;
    int next = 0;
};

Hooks& hooks()
{
    static auto* h = new Hooks; // never destroyed: it is used during exit
    return *h;
}

void runExitHooks()
{
    Hooks& h = hooks();
    std::map<int, std::function<void()>> run;
    {
        std::lock_guard lock(h.mutex);
        // Swapped out so that hooks run unlocked and may call removeExitHook without deadlock.
        run.swap(h.hooks);
    }
    for (auto it = run.rbegin(); it != run.rend(); ++it) {
        // A throwing hook must not stop the others.
        try {
            it->second();
        } catch (...) {
        }
    }
}

} // namespace

int addExitHook(std::function<void()> hook)
{
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(runExitHooks); });
    Hooks& h = hooks();
    std::lock_guard lock(h.mutex);
    h.hooks.emplace(h.next, std::move(hook));
    return h.next++;
}

void removeExitHook(int id)
{
    Hooks& h = hooks();
    std::lock_guard lock(h.mutex);
    h.hooks.erase(id);
}

} // namespace plumex
