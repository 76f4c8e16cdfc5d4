/*
 * Each line is built with its newline first, then written and flushed under one mutex.
 */
#include "machine/console.hpp"

#include <iostream>
#include <mutex>
#include <string>

namespace plumex {

void consoleLine(std::string_view text)
{
    static std::mutex mutex;
    std::string line(text);
    line += '\n';
    std::lock_guard lock(mutex);
    std::cout << line << std::flush;
}

} // namespace plumex
