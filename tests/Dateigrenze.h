#pragma once
// Lets no file grow past a size, as a full disk would, in a way root cannot
// get around; writes beyond fail instead of raising SIGXFSZ.

#include <csignal>
#include <sys/resource.h>

class DateiGroessenGrenze {
public:
    explicit DateiGroessenGrenze(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_alt);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit neu = m_alt;
        neu.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &neu);
    }
    ~DateiGroessenGrenze() {
        setrlimit(RLIMIT_FSIZE, &m_alt);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_alt{};
    void (*m_signal)(int) = nullptr;
};
