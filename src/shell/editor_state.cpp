// Keeps the core library non-empty while subsystems are being filled in.
namespace { [[maybe_unused]] int CoreAnchor = 0; }
