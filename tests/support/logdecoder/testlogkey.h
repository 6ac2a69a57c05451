#pragma once
// The key pair the log tests encrypt with; the private half lets the decoder read the lines.
// Test data only: the product never sees this private key.

static constexpr char kTestLogPublicKey[]
    = "c897d25fee8077ed5b3f8c39676fb7771466e2c52eafe8ebea8a1efa21ca792a"
      "bdaa1281a8ca333b5d5e5c4cfaa24fe04eecc9ca6435081edf83f200c34f5d22";
static constexpr char kTestLogPrivateKey[]
    = "92cf79bad8149c1ba04f57065dafe92afadb61faa2a4ccd953df230b15b6aa3c";
