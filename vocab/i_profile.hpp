#pragma once

// A saved profile.
class IProfile {
  public:
    virtual ~IProfile() = default;
    virtual void Save() = 0;
    virtual void Load() = 0;
};
