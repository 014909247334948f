// Replaced by the builder's sources.
namespace profgen {}
