// "HOST[:PORT]" as typed by a player or given on the command line.
#include <cstdlib>

#include "platform/net/net_transport.h"

// "[::1]:80" gives host "::1" and port 80. Without brackets the host ends at the first colon, so
// an unbracketed "::1" leaves an empty host and fails. The port stays kDefaultNetPort when no
// ":PORT" follows.
bool SplitHostPort(const std::string& text, std::string& host, int& port) {
  port = kDefaultNetPort;
  std::string rest;
  if (!text.empty() && text[0] == '[') {
    const size_t close = text.find(']');
    if (close == std::string::npos) return false;
    host = text.substr(1, close - 1);
    rest = text.substr(close + 1);
    if (!rest.empty() && rest[0] != ':') return false;
  } else {
    const size_t colon = text.find(':');
    host = text.substr(0, colon);
    if (colon != std::string::npos) rest = text.substr(colon);
  }
  if (host.empty()) return false;
  if (rest.empty()) return true;
  const std::string digits = rest.substr(1);
  // Allowing at most five digits keeps atoi from overflowing. "99999" gets past this check and is
  // refused by the range test below.
  if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
    return false;
  port = std::atoi(digits.c_str());
  return port >= 1 && port <= 65535;
}
