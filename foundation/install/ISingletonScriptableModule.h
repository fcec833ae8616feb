#pragma once
// The marker of singleton modules: the installer maps every root module that carries it by its
// exact run-time type (see SingletonScriptableModule.h).

namespace Velloran::Install {

class ISingletonScriptableModule {
public:
    virtual ~ISingletonScriptableModule() = default;
};

}  // namespace Velloran::Install
