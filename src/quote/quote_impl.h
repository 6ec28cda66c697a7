// Implementation details of quote.h (compile-time template tokenization).
#pragma once
